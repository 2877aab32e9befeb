#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <unordered_map>

#include "base/error.h"
#include "base/format.h"
#include "base/utf8.h"

namespace qf {
namespace {

// The lighter weights of both families are too thin for a phone.
constexpr const char* kFiles[] = {
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf",
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf",
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-BoldItalic.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
};

/// Metrics come in whole pixels, so they are taken at a size where that does not matter.
constexpr int kMeasuringSize = 1000;
constexpr float kEmojiAdvance = 1.1f;
/// How much of an emoji lies above the baseline.
constexpr float kEmojiRise = 0.8f;
/// Below this the emoji font has only what keycaps are made of, such as digits.
constexpr char32_t kFirstEmoji = 0x203C;

using FontFile = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

FontFile Open(Face face) {
  const char* path = kFiles[static_cast<int>(face)];
  FontFile font(TTF_OpenFont(path, kMeasuringSize), TTF_CloseFont);
  if (!font) throw Error(Format("Cannot open the font {0}: {1}", path, TTF_GetError()));
  TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
  return font;
}

struct GlyphBox {
  int left = 0;
  int top = 0;
  int advance = 0;
};

GlyphBox BoxOf(TTF_Font* font, char32_t code) {
  GlyphBox box;
  TTF_GlyphMetrics32(font, code, &box.left, nullptr, nullptr, &box.top, &box.advance);
  return box;
}

float InFontSizes(int pixels) { return static_cast<float>(pixels) / kMeasuringSize; }

}  // namespace

struct Fonts::Loaded {
  FontFile measuring;
  /// Opened on its own, since changing a font's size empties its caches.
  FontFile drawing{nullptr, TTF_CloseFont};
  int drawingSize = 0;
  std::unordered_map<char32_t, Metrics> metrics;
  std::unordered_map<std::uint64_t, float> kerning;
};

Fonts::Fonts() {
  if (TTF_Init() != 0) throw Error(Format("Cannot start the font library: {0}", TTF_GetError()));
}

Fonts::~Fonts() {
  m_faces = {};
  TTF_Quit();
}

Fonts::Loaded& Fonts::Load(Face face) {
  auto& loaded = m_faces[static_cast<int>(face)];
  if (!loaded) loaded = std::make_unique<Loaded>(Loaded{Open(face)});
  return *loaded;
}

Fonts::Metrics Fonts::Measure(Face preferred, char32_t code) {
  auto& known = Load(preferred).metrics;
  if (const auto found = known.find(code); found != known.end()) return found->second;

  const auto has = [&](Face face) { return TTF_GlyphIsProvided32(Load(face).measuring.get(), code) != 0; };
  const Face face = has(preferred) ? preferred : code >= kFirstEmoji && has(Face::Emoji) ? Face::Emoji : Face::Fallback;
  const float advance =
      face == Face::Emoji ? kEmojiAdvance : InFontSizes(BoxOf(Load(face).measuring.get(), code).advance);
  return known[code] = {face, advance};
}

float Fonts::Kerning(Face face, char32_t left, char32_t right) {
  if (face == Face::Emoji) return 0;
  Loaded& loaded = Load(face);
  const auto [entry, isNew] = loaded.kerning.try_emplace(std::uint64_t{left} << 32 | right);
  if (!isNew) return entry->second;

  // The library's own pair query cannot read these fonts' tables, so the pair is shaped and measured instead.
  // The blanks keep overhanging ink out of the width.
  const auto width = [&](const std::string& text) {
    int pixels = 0;
    TTF_SizeUTF8(loaded.measuring.get(), ("  " + text + "  ").c_str(), &pixels, nullptr);
    return pixels;
  };
  const std::string first = ToUtf8(left);
  const std::string second = ToUtf8(right);
  const bool unkerned = left == ' ' || right == ' ' || (left == 'f' && (right == 'i' || right == 'l' || right == 'f'));
  return entry->second = unkerned ? 0 : InFontSizes(width(first + second) + width("") - width(first) - width(second));
}

float Fonts::CapHeight(Face face) { return InFontSizes(BoxOf(Load(face).measuring.get(), 'H').top); }

Fonts::Picture Fonts::Rasterize(Face face, char32_t code, int pixelsPerEm) {
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  Loaded& loaded = Load(face);
  if (face == Face::Emoji) {
    Pixels pixels = Pixels::Take(TTF_RenderGlyph32_Blended(loaded.measuring.get(), code, kWhite));
    const auto size = [&] { return static_cast<float>(pixels.width) / kEmojiAdvance; };
    while (size() >= 1.5f * static_cast<float>(pixelsPerEm)) pixels = pixels.Halved();
    return {pixels, {0, static_cast<float>(pixels.height) * kEmojiRise}, size()};
  }

  if (!loaded.drawing) loaded.drawing = Open(face);
  TTF_Font* font = loaded.drawing.get();
  if (std::exchange(loaded.drawingSize, pixelsPerEm) != pixelsPerEm) TTF_SetFontSize(font, pixelsPerEm);
  const GlyphBox box = BoxOf(font, code);
  return {Pixels::Take(TTF_RenderGlyph32_Blended(font, code, kWhite)),
          {static_cast<float>(std::min(box.left, 0)), static_cast<float>(std::max(box.top, TTF_FontAscent(font)))},
          static_cast<float>(pixelsPerEm)};
}

}  // namespace qf
