#pragma once

#include <span>

#include "engine/render/textures.h"

struct SDL_Vertex;

namespace qf {

/// Texture coordinates run from the lower left, like all others.
inline constexpr Rect kWholeSprite{{0, 0}, {1, 1}};

struct Vertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

/// Turns shapes in a node's space into as few draw calls as their order allows.
class Painter {
 public:
  struct Look {
    bool grey = false;
    bool additive = false;
  };

  Painter(const Display& display, Fonts& fonts);
  ~Painter();

  // For the renderer.

  /// Clears a render target or, without one, the window, and maps the screen onto `area` of it.
  void Begin(const SpriteRef& target, Vec2 screenSize, const Rect& area, Color background);
  /// What follows is placed by `toScreen`, faded by `alpha` and cut to `clip`.
  void SetSpace(const Transform& toScreen, float alpha, const Rect& clip);
  void Flush();
  void EndFrame() { m_sprites.Sweep(); }

  // For graphics.

  /// False when nothing inside the rectangle could show.
  [[nodiscard]] bool Sees(const Rect& rect) const { return m_toScreen.Apply(rect).Overlaps(m_clip); }

  /// No sprite is plain colour. `pixelSize` is the length of one of the sprite's pixels.
  void UseSprite(const SpriteRef& sprite, float pixelSize, Look look);
  /// A rectangle whose corners are swapped is drawn mirrored.
  void Quad(const Rect& rect, const Rect& uv, Color color);
  void Polygon(std::span<const Vertex> convex);

  /// With an outline, even of 0, glyphs are drawn as plain shapes, grown by that much.
  void UseFont(float fontSize, std::optional<float> outline);
  void Glyph(Face face, char32_t code, Vec2 pen, Color color);

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    bool additive = false;
    Rect clip;

    friend bool operator==(const Batch&, const Batch&) = default;
  };

  void Use(const Batch& batch, Vec2 uvExtent);
  /// Pixels of the target to one unit of the node's space.
  [[nodiscard]] float Magnification() const;
  /// Adds the triangles of a convex shape and answers its vertices, to be filled in.
  [[nodiscard]] SDL_Vertex* AddShape(std::size_t corners);

  const Display& m_display;
  SpriteTextures m_sprites;
  GlyphAtlas m_glyphs;

  Transform m_screenToTarget;
  Transform m_toScreen;
  Transform m_toTarget;
  float m_alpha = 1;
  Rect m_clip;
  Vec2 m_uvExtent;
  float m_fontSize = 0;
  GlyphAtlas::Key m_font{};

  Batch m_batch;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace qf
