#pragma once

#include <functional>
#include <unordered_map>

#include "engine/render/display.h"
#include "engine/render/fonts.h"
#include "engine/render/sprite.h"

namespace qf {

/// The textures of the sprites that are being drawn, each at its own size and at several halvings of it.
class SpriteTextures {
 public:
  struct Level {
    Texture texture;
    /// The part of the texture that the sprite covers: less than all where halving has rounded a side up.
    Vec2 extent{1, 1};
  };

  explicit SpriteTextures(const Display& display) : m_display(display) {}

  /// The smallest that is still larger than the sprite appears. `scale` is screen pixels to one of the sprite's.
  [[nodiscard]] const Level& Find(const SpriteRef& sprite, float scale, bool grey);
  /// Call it once a frame. Frees what belongs to sprites that are gone, or have long not been drawn.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::int64_t lastDrawn = 0;
    std::vector<Level> colored;
    std::vector<Level> grey;
  };

  [[nodiscard]] std::vector<Level> Upload(const Sprite& sprite, bool grey) const;

  const Display& m_display;
  std::unordered_map<const Sprite*, Entry> m_entries;
  std::int64_t m_frame = 0;
};

/// Every glyph in use, packed into one texture, so that all text draws in a batch and a changing label makes nothing.
class GlyphAtlas {
 public:
  struct Key {
    Face face;
    char32_t code;
    int pixelsPerEm;
    /// In half pixels. With it, even 0, the glyph is a white silhouette.
    std::optional<int> outline;
  };

  struct Glyph {
    /// Around the pen, in font sizes. Empty for a blank.
    Rect box;
    Rect uv;
  };

  /// A full atlas starts afresh, after `beforeClearing` has had the chance to draw what still refers to it.
  GlyphAtlas(const Display& display, Fonts& fonts, std::function<void()> beforeClearing);

  [[nodiscard]] SDL_Texture* texture() const { return m_texture.get(); }
  [[nodiscard]] Glyph Find(const Key& key);

 private:
  [[nodiscard]] Glyph Add(const Key& key);

  Fonts& m_fonts;
  std::function<void()> m_beforeClearing;
  Texture m_texture;
  std::unordered_map<std::uint64_t, Glyph> m_glyphs;
  // Glyphs are packed left to right on shelves as high as their highest.
  int m_shelfX = 0;
  int m_shelfY = 0;
  int m_shelfHeight = 0;
};

}  // namespace qf
