/*
 * Makes sprites from asset files, downloaded bytes or a bare size, and reads and writes them as
 * fields. PNG bytes pass through Measure(), which takes the size from the header and keeps the
 * bytes encoded. Load() adds the path, and the border and pivot from a .meta file beside the
 * picture, inside the asset cache's callback. Named() builds on it and turns a miss into an error.
 */
#include "engine/render/sprite.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/scene/references.h"

namespace qf {
namespace {

using namespace std::string_view_literals;

/// The signature and the start of the first chunk, which the width and the height follow.
constexpr std::string_view kPngStart = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv;
// The limit for either side of a picture from the assets.
constexpr std::uint32_t kMaxSide = 8192;
/// What the screen can show of a picture from outside: a larger one would take hundreds of megabytes to decode.
constexpr std::uint32_t kMaxDownloadedSide = 2048;

// PNG stores the high byte first, so 00 00 01 00 gives 256. Without the cast, a byte above 0x7F
// could be sign-extended and overwrite the higher bits.
std::uint32_t BigEndianAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(offset, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

struct Meta {
  std::vector<float> border;
  std::vector<float> pivot;

  void Describe(Fields& f) {
    f("border", border);
    f("pivot", pivot);
  }
};

}  // namespace

SpriteRef Sprite::Load(Application& app, std::string_view path) {
  Assets& assets = app.assets();
  return assets.Cached<const Sprite>(path, [&]() -> SpriteRef {
    auto bytes = assets.Read(path);
    const auto sprite = bytes ? Measure(std::move(*bytes), kMaxSide) : nullptr;
    if (!sprite) return nullptr;
    sprite->m_path = ToLower(path);
    // The .meta file is optional, and a list of the wrong length is passed over, which leaves the
    // pivot in the centre or the border at its default.
    if (const auto text = assets.Read(Path(path).replace_extension(".meta").string())) {
      const auto [border, pivot] = FromJson<Meta>(Json::Parse(*text));
      if (border.size() == 4) sprite->m_border = {border[0], border[1], border[2], border[3]};
      if (pivot.size() == 2) sprite->m_pivot = {pivot[0], pivot[1]};
    }
    return sprite;
  });
}

SpriteRef Sprite::Named(Application& app, std::string_view name) {
  auto sprite = Load(app, Assets::PathOf(name, "sprites/", ".png"));
  if (!sprite) throw JsonError(Format("unknown sprite '{0}'", name));
  return sprite;
}

SpriteRef Sprite::FromPng(std::string bytes) { return Measure(std::move(bytes), kMaxDownloadedSide); }

// Sides below 1 are raised to 1. With no PNG bytes set, isRenderTarget() holds for the result.
SpriteRef Sprite::RenderTarget(int width, int height) {
  auto sprite = std::make_shared<Sprite>();
  sprite->m_size = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  return sprite;
}

std::string Sprite::name() const { return Path(m_path).stem().string(); }

std::shared_ptr<Sprite> Sprite::Measure(std::string png, std::uint32_t maxSide) {
  // The eight bytes after the start are the width and the height, four each, so both reads below
  // stay inside the string.
  if (!png.starts_with(kPngStart) || png.size() < kPngStart.size() + 8) return nullptr;
  const std::uint32_t width = BigEndianAt(png, kPngStart.size());
  const std::uint32_t height = BigEndianAt(png, kPngStart.size() + 4);
  // Refusing zero sides lets later code divide by the size of a loaded picture, as the layout of
  // icons in a text does.
  if (std::min(width, height) == 0 || std::max(width, height) > maxSide) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->m_size = {static_cast<float>(width), static_cast<float>(height)};
  sprite->m_png = std::move(png);
  return sprite;
}

void FieldCodec<SpriteRef>::Read(const Json& json, SpriteRef& value, const FieldOptions& options) {
  const auto name = FromJson<std::string>(json);
  value = name.empty() ? nullptr : Sprite::Named(ReferenceResolver::Of(options).app(), name);
}

// A sprite without a path, such as a download or a render target, has nothing to be found by again
// and is written as an empty value.
Json FieldCodec<SpriteRef>::Write(const SpriteRef& value, const FieldOptions&) {
  return value && !value->path().empty() ? Json("/" + value->path()) : Json();
}

}  // namespace qf
