/*
 * Gathers quads, convex polygons and glyphs as triangles in target pixels and hands them to SDL in
 * batches. Begin chooses the target, SetSpace the placement, alpha and clip, UseSprite or UseFont
 * the texture, and then Quad, Polygon or Glyph add shapes. Vertices are transformed as they are
 * added, so shapes of different nodes share a draw call while texture, blending and clip stay
 * equal. Begin and SetSpace do not flush: pending shapes must be flushed before the next Begin,
 * and a new clip counts from the next UseSprite or UseFont.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include "base/numeric.h"

namespace qf {
namespace {

SDL_Color ToBytes(Color color, float alpha) {
  // Clamped to [0, 1] first, where adding a half rounds. NOLINTNEXTLINE(bugprone-incorrect-roundings)
  const auto byte = [](float channel) { return static_cast<Uint8>(Clamp01(channel) * 255 + 0.5f); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a * alpha)};
}

SDL_Vertex ToVertex(Vec2 position, SDL_Color color, Vec2 uv, Vec2 uvExtent) {
  // Turns v over, since SDL counts it from the top, and shrinks both to the used part of the
  // texture: with an extent of {0.5, 1}, uv {1, 0} becomes {0.5, 1}.
  return {{position.x, position.y}, color, {uv.x * uvExtent.x, (1 - uv.y) * uvExtent.y}};
}

/// Small text is rasterised at up to twice its size on screen, which keeps it crisp between pixels. The sizes come
/// in steps, so that a label that grows or shrinks needs few of them.
int RasterSize(float onScreen) {
  constexpr int kSizes[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160, 208, 256};
  // 20 on screen wants 34 and takes 40; 60 is capped at 80; 100 wants its own size and takes 128.
  // Beyond 256 the last step is used and stretched.
  const float wanted = std::max(std::min(onScreen * 1.7f, 80.0f), onScreen);
  const auto* size = std::ranges::find_if(kSizes, [&](int step) { return static_cast<float>(step) >= wanted; });
  return size == std::end(kSizes) ? size[-1] : *size;
}

}  // namespace

Painter::Painter(const Display& display, Fonts& fonts)
    : m_display(display), m_sprites(display), m_glyphs(display, fonts, [this] { Flush(); }) {}

Painter::~Painter() = default;

void Painter::Begin(const SpriteRef& target, Vec2 screenSize, const Rect& area, Color background) {
  SDL_Renderer* device = m_display.device();
  SDL_SetRenderTarget(device, target ? m_sprites.Find(target, 1, false).texture.get() : nullptr);
  const SDL_Color clear = ToBytes(background, 1);
  SDL_SetRenderDrawColor(device, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(device);
  // Screen y points up and target y down. With a 600 by 800 screen and an area from {100, 0} to
  // {700, 800}, screen {0, 0} lands on {100, 800}.
  m_screenToTarget = {{area.size().x / screenSize.x, 0}, {0, -area.size().y / screenSize.y}, {area.min.x, area.max.y}};
}

void Painter::SetSpace(const Transform& toScreen, float alpha, const Rect& clip) {
  m_toScreen = toScreen;
  m_toTarget = m_screenToTarget * toScreen;
  m_alpha = alpha;
  m_clip = clip;
}

void Painter::Flush() {
  if (m_vertices.empty()) return;
  SDL_Renderer* device = m_display.device();
  const Rect clip = m_screenToTarget.Apply(m_batch.clip);
  // Edges are rounded rather than the width, so that clips that share an edge still meet: 10.4 to
  // 20.6 becomes 10 to 21.
  const auto whole = [](float edge) { return static_cast<int>(std::lround(edge)); };
  const SDL_Rect pixels{whole(clip.min.x), whole(clip.min.y), whole(clip.max.x) - whole(clip.min.x),
                        whole(clip.max.y) - whole(clip.min.y)};
  SDL_RenderSetClipRect(device, &pixels);

  // It cuts the fractions off, whereas a graphics driver covers the pixels whose centres are inside.
  if (m_display.isSoftware()) {
    for (SDL_Vertex& vertex : m_vertices)
      vertex.position = {std::round(vertex.position.x), std::round(vertex.position.y)};
  }

  const SDL_BlendMode blend = m_batch.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // SDL takes the blending of geometry from its texture, and from the renderer only when there is
  // none.
  m_batch.texture ? SDL_SetTextureBlendMode(m_batch.texture, blend) : SDL_SetRenderDrawBlendMode(device, blend);
  SDL_RenderGeometry(device, m_batch.texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                     static_cast<int>(m_indices.size()));
  m_vertices.clear();
  m_indices.clear();
}

void Painter::UseSprite(const SpriteRef& sprite, float pixelSize, Look look) {
  if (!sprite) return Use({nullptr, look.additive, m_clip}, {1, 1});
  // The product is the target pixels that one sprite pixel covers: 0.01 units at 50 pixels a unit
  // is 0.5.
  const auto& level = m_sprites.Find(sprite, pixelSize * Magnification(), look.grey);
  Use({level.texture.get(), look.additive, m_clip}, level.extent);
}

void Painter::Quad(const Rect& rect, const Rect& uv, Color color) {
  const SDL_Color bytes = ToBytes(color, m_alpha);
  const Vec2 corner = m_toTarget.Apply(rect.min);
  const Vec2 across = m_toTarget.xAxis * rect.size().x;
  const Vec2 up = m_toTarget.yAxis * rect.size().y;
  SDL_Vertex* vertices = AddShape(4);
  vertices[0] = ToVertex(corner, bytes, uv.min, m_uvExtent);
  vertices[1] = ToVertex(corner + across, bytes, {uv.max.x, uv.min.y}, m_uvExtent);
  vertices[2] = ToVertex(corner + across + up, bytes, uv.max, m_uvExtent);
  vertices[3] = ToVertex(corner + up, bytes, {uv.min.x, uv.max.y}, m_uvExtent);
}

void Painter::Polygon(std::span<const Vertex> convex) {
  // AddShape also relies on this, as it answers the address of the first new vertex.
  if (convex.size() < 3) return;
  SDL_Vertex* vertex = AddShape(convex.size());
  for (const auto& [position, uv, color] : convex) {
    *vertex++ =
        ToVertex(m_toTarget.Apply(position), ToBytes(color, m_alpha), {Clamp01(uv.x), Clamp01(uv.y)}, m_uvExtent);
  }
}

void Painter::UseFont(float fontSize, std::optional<float> outline) {
  Use({m_glyphs.texture(), false, m_clip}, {1, 1});
  m_fontSize = fontSize;
  m_font = {.pixelsPerEm = RasterSize(fontSize * Magnification())};
  if (outline) {
    // Held in half raster pixels: an outline of 1 at font size 20, rasterised at 40, gives 0.05 *
    // 2 * 40 = 4.
    m_font.outline =
        static_cast<int>(std::lround(Clamp01(*outline / fontSize) * 2 * static_cast<float>(m_font.pixelsPerEm)));
  }
}

void Painter::Glyph(Face face, char32_t code, Vec2 pen, Color color) {
  m_font.face = face;
  m_font.code = code;
  const auto [box, uv] = m_glyphs.Find(m_font);
  // The box is in units of the font size, so the raster size does not alter the layout.
  if (!box.empty()) Quad({pen + box.min * m_fontSize, pen + box.max * m_fontSize}, uv, color);
}

void Painter::Use(const Batch& batch, Vec2 uvExtent) {
  // Flush reads m_batch, so it must run before the new one is stored. The extent is left out of
  // the comparison because it is already worked into the vertices.
  if (batch != m_batch) Flush();
  m_batch = batch;
  m_uvExtent = uvExtent;
}

float Painter::Magnification() const {
  const auto squared = [](Vec2 v) { return v.x * v.x + v.y * v.y; };
  return std::sqrt(std::max(squared(m_toTarget.xAxis), squared(m_toTarget.yAxis)));
}

SDL_Vertex* Painter::AddShape(std::size_t corners) {
  const auto first = static_cast<int>(m_vertices.size());
  m_vertices.resize(m_vertices.size() + corners);
  // A fan around the first corner: four corners from index 8 give 8, 9, 10 and 8, 10, 11.
  for (int last = first + 2; last < std::ssize(m_vertices); ++last) {
    for (const int index : {first, last - 1, last}) m_indices.push_back(index);
  }
  return &m_vertices[first];
}

}  // namespace qf
