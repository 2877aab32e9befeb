#pragma once

#include "engine/render/graphic.h"

namespace qf {

/// `Auto` is `Sliced` for a sprite with a border and `Stretch` for any other. `Contain` keeps the aspect inside the
/// rectangle; `Cover` keeps it and crops.
enum class ImageFit { Auto, Stretch, Contain, Cover, Sliced, Tiled };

constexpr auto EnumNames(ImageFit) {
  using enum ImageFit;
  return std::to_array<EnumName<ImageFit>>({{"auto", Auto},
                                            {"stretch", Stretch},
                                            {"contain", Contain},
                                            {"cover", Cover},
                                            {"sliced", Sliced},
                                            {"tiled", Tiled}});
}

/// Left to right, bottom to top, or clockwise from the top.
enum class ImageFill { Horizontal, Vertical, Radial };

constexpr auto EnumNames(ImageFill) {
  using enum ImageFill;
  return std::to_array<EnumName<ImageFill>>({{"horizontal", Horizontal}, {"vertical", Vertical}, {"radial", Radial}});
}

/// Fills its node's rectangle with a sprite or, without one, with its colour.
class Image : public SpriteGraphic {
 public:
  Image() { SetRaycastTarget(true); }
  void Describe(Fields& f) override;

  [[nodiscard]] ImageFit fit() const { return m_fit; }
  void SetFit(ImageFit fit) { m_fit = fit; }

  /// The part that shows, from 0 to 1. A nine-slice is shortened rather than cut, so a bar keeps its round end.
  [[nodiscard]] float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);
  void SetFill(ImageFill fill, bool reversed = false);

  /// Multiplies the colour, from top to bottom.
  void SetGradient(Color top, Color bottom) { m_gradient = {top, bottom}; }

  /// The part of the sprite that is spread over the rectangle, in units of the whole sprite: beyond 0 to 1 it repeats,
  /// so a rectangle that moves slides the picture along. The whole sprite by default, when the fit decides.
  [[nodiscard]] Rect textureRect() const { return m_textureRect; }
  void SetTextureRect(Rect rect) { m_textureRect = rect; }

  /// Gives the node the size of the sprite.
  void SetNativeSize() { node().SetSize(PreferredSize()); }

  [[nodiscard]] Vec2 PreferredSize() const override;
  void Draw(Painter& painter) const override;

 private:
  [[nodiscard]] Rect FilledPart(Rect rect) const;
  void DrawSliced(Painter& painter, const Rect& rect) const;
  void DrawTiled(Painter& painter, const Rect& rect) const;
  void DrawTextureRect(Painter& painter, const Rect& rect) const;
  void DrawPatch(Painter& painter, const Rect& patch, const Rect& uv, const Rect& whole, const Rect& shown) const;

  ImageFit m_fit = ImageFit::Auto;
  /// Enlarges borders, tiles and the preferred size.
  float m_pixelScale = 1;
  ImageFill m_fill = ImageFill::Horizontal;
  bool m_fillReversed = false;
  float m_fillAmount = 1;
  std::vector<Color> m_gradient;
  bool m_gradientSideways = false;
  Rect m_textureRect{{0, 0}, {1, 1}};
};

}  // namespace qf
