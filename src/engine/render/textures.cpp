/*
 * Turns sprites and glyphs into textures when they are first asked for, and keeps them for later
 * frames. A sprite's textures sit under its address and go when a sweep finds the sprite gone or
 * long undrawn. Glyphs share one atlas instead, which is emptied as a whole once a new one finds
 * no room. What either hands out therefore holds only until the next sweep or clearing.
 */
#include "engine/render/textures.h"

#include <SDL.h>

#include "base/log.h"

namespace qf {
namespace {

// Full size, then a half, a quarter and an eighth.
constexpr int kLevels = 4;
constexpr std::int64_t kFramesBetweenSweeps = 60;
constexpr std::int64_t kFramesKeptUndrawn = 3600;
constexpr int kAtlasSide = 2048;

Vec2 ToVec2(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

/// The box around the pixels that are not transparent, with one to spare on each side for smoothing to reach into.
SDL_Rect InkOf(const Pixels& pixels) {
  // The box starts inside out, so the first visible pixel sets all four sides; without one,
  // `right` stays at -1.
  int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.at(x, y).a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  // Ink in columns 3 to 7 gives a left of 2 and a width of 7, which is columns 2 to 8.
  return right < 0 ? SDL_Rect{} : SDL_Rect{left - 1, top - 1, right - left + 3, bottom - top + 3};
}

}  // namespace

const SpriteTextures::Level& SpriteTextures::Find(const SpriteRef& sprite, float scale, bool grey) {
  Entry& entry = m_entries[sprite.get()];
  // A new sprite may have been given the address of one that is gone.
  if (entry.sprite.expired()) entry = {sprite};
  entry.lastDrawn = m_frame;

  // A render target keeps one texture for both, since asking for grey would otherwise make a
  // second, separate target.
  auto& levels = grey && !sprite->isRenderTarget() ? entry.grey : entry.colored;
  if (levels.empty()) levels = Upload(*sprite, grey);
  // Smoothing reads 2x2 pixels, so it is at its sharpest, and skips none, when it shrinks by about two.
  std::size_t level = 0;
  // A scale of 0.3 picks the half size, then drawn at 0.6; 0.1 picks the eighth, drawn at 0.8.
  for (; level + 1 < levels.size() && scale < 0.45f; scale *= 2) ++level;
  return levels[level];
}

void SpriteTextures::Sweep() {
  if (++m_frame % kFramesBetweenSweeps != 0) return;
  std::erase_if(m_entries, [this](const auto& entry) {
    return entry.second.sprite.expired() || m_frame - entry.second.lastDrawn > kFramesKeptUndrawn;
  });
}

std::vector<SpriteTextures::Level> SpriteTextures::Upload(const Sprite& sprite, bool grey) const {
  std::vector<Level> levels;
  const Vec2 size = sprite.size();
  if (sprite.isRenderTarget()) {
    levels.push_back({m_display.MakeTarget(static_cast<int>(size.x), static_cast<int>(size.y))});
    return levels;
  }

  Pixels pixels = Pixels::FromPng(sprite.png());
  if (pixels.empty()) {
    LogWarning("Cannot decode the picture '{0}': {1}", sprite.path(), SDL_GetError());
    // One level is still returned, because `Find` indexes the list and would decode again at every
    // draw if it were empty.
    levels.push_back({m_display.MakeTexture(Pixels(1, 1))});
    return levels;
  }
  if (grey) pixels.MakeGrey();
  for (int level = 0; level < kLevels; ++level, pixels = pixels.Halved()) {
    pixels.BleedEdges();
    // A sprite 5 wide halves to 3, which stands for 6 of its pixels, so it covers 5/6 of that
    // level.
    const Vec2 covered = ToVec2(pixels.width << level, pixels.height << level);
    levels.push_back({m_display.MakeTexture(pixels), {size.x / covered.x, size.y / covered.y}});
  }
  return levels;
}

GlyphAtlas::GlyphAtlas(const Display& display, Fonts& fonts, std::function<void()> beforeClearing)
    : m_fonts(fonts),
      m_beforeClearing(std::move(beforeClearing)),
      m_texture(display.MakeTexture(Pixels(kAtlasSide, kAtlasSide))) {}

GlyphAtlas::Glyph GlyphAtlas::Find(const Key& key) {
  // The code takes the low 24 bits, the face the next 8, the size 16 and the outline the rest. The
  // outline is stored plus one, so that none (0) and an outline of 0 (1) stay apart.
  const std::uint64_t id = key.code | static_cast<std::uint64_t>(key.face) << 24 |
                           static_cast<std::uint64_t>(key.pixelsPerEm) << 32 |
                           static_cast<std::uint64_t>(key.outline.value_or(-1) + 1) << 48;
  if (const auto found = m_glyphs.find(id); found != m_glyphs.end()) return found->second;
  // Adding may clear the map, so the entry goes in afterwards. Blanks are kept as well, and are
  // not rasterized again.
  const Glyph glyph = Add(key);
  return m_glyphs[id] = glyph;
}

GlyphAtlas::Glyph GlyphAtlas::Add(const Key& key) {
  const Fonts::Picture picture = m_fonts.Rasterize(key.face, key.code, key.pixelsPerEm);
  if (picture.pixels.empty()) return {};
  // Half pixels at the requested size become pixels of the picture, which may have another size:
  // an outline of 6 at 40 per em is 3, or 1.5 in a picture of 20 per em, with a margin of 3.
  const float radius =
      static_cast<float>(key.outline.value_or(0)) / 2 * picture.pixelsPerEm / static_cast<float>(key.pixelsPerEm);
  const int margin = static_cast<int>(std::ceil(radius)) + 1;
  Pixels pixels = picture.pixels.Padded(margin);
  if (key.outline) pixels = pixels.Silhouette(radius);
  pixels.BleedEdges();
  const SDL_Rect ink = InkOf(pixels);
  if (ink.w == 0) return {};

  if (m_shelfX + ink.w > kAtlasSide) {
    m_shelfX = 0;
    m_shelfY += std::exchange(m_shelfHeight, 0);
  }
  if (m_shelfY + ink.h > kAtlasSide) {
    // This must come first: the slots are about to be overwritten, and the pending draws still
    // point at them.
    m_beforeClearing();
    m_glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
  }
  const SDL_Rect slot{m_shelfX, m_shelfY, ink.w, ink.h};
  SDL_UpdateTexture(m_texture.get(), &slot, &pixels.at(ink.x, ink.y), pixels.pitch());
  m_shelfX += ink.w;
  m_shelfHeight = std::max(m_shelfHeight, ink.h);

  // Both end in the middle of the transparent frame, so that smoothing never reaches a neighbour.
  const Vec2 half{0.5f, 0.5f};
  const Vec2 size = ToVec2(ink.w - 1, ink.h - 1);
  // The picture's corner is its top left with y upwards, while ink rows count down. With a corner
  // at 10, a margin of 2 and ink 8 high from row 1, the bottom is 10 + 2 - 9 = 3, and the half
  // pixel makes it 3.5.
  const Vec2 corner = picture.corner + ToVec2(ink.x - margin, margin - ink.y - ink.h) + half;
  // Texture coordinates count from the bottom here: a slot 10 high at the top starts at 2038.
  const Vec2 uv = ToVec2(slot.x, kAtlasSide - slot.y - slot.h) + half;
  return {{corner / picture.pixelsPerEm, (corner + size) / picture.pixelsPerEm},
          {uv / kAtlasSide, (uv + size) / kAtlasSide}};
}

}  // namespace qf
