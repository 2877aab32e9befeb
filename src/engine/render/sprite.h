#pragma once

#include <memory>
#include <string>

#include "engine/scene/geometry.h"

namespace qf {

class Application;
class Sprite;

using SpriteRef = std::shared_ptr<const Sprite>;

inline constexpr float kPixelsPerUnit = 100;

/// A picture. Its pixels are decoded only when it is first drawn.
class Sprite {
 public:
  /// By asset path, "sprites/ui/icons/icon_gear.png". None when there is no such file.
  [[nodiscard]] static SpriteRef Load(Application& app, std::string_view path);
  /// By short name, "ui/icons/icon_gear". Throws when there is none.
  [[nodiscard]] static SpriteRef Named(Application& app, std::string_view name);
  /// For a downloaded picture. None unless the bytes begin as a PNG of at most 2048 pixels a side, which the header
  /// tells before anything is decoded.
  [[nodiscard]] static SpriteRef FromPng(std::string bytes);
  /// A picture for a camera to draw into. It is shown without smoothing.
  [[nodiscard]] static SpriteRef RenderTarget(int width, int height);

  /// Empty unless it is an asset.
  [[nodiscard]] const std::string& path() const { return m_path; }
  /// The file's name without folder and extension.
  [[nodiscard]] std::string name() const;
  /// In pixels.
  [[nodiscard]] Vec2 size() const { return m_size; }
  [[nodiscard]] Vec2 pivot() const { return m_pivot; }
  /// The margins that keep their size when it is stretched as a nine-slice.
  [[nodiscard]] const Insets& border() const { return m_border; }
  [[nodiscard]] bool hasBorder() const { return m_border.total() != Vec2{}; }

  [[nodiscard]] const std::string& png() const { return m_png; }
  [[nodiscard]] bool isRenderTarget() const { return m_png.empty(); }

 private:
  [[nodiscard]] static std::shared_ptr<Sprite> Measure(std::string png, std::uint32_t maxSide);

  std::string m_path;
  std::string m_png;
  Vec2 m_size;
  Vec2 m_pivot{0.5f, 0.5f};
  Insets m_border;
};

/// Authored as a sprite's short name.
template <>
struct FieldCodec<SpriteRef> {
  static void Read(const Json& json, SpriteRef& value, const FieldOptions& options);
  static Json Write(const SpriteRef& value, const FieldOptions& options);
};

}  // namespace qf
