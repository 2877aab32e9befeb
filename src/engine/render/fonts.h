#pragma once

#include <array>
#include <memory>

#include "engine/render/pixels.h"
#include "engine/scene/geometry.h"

namespace qf {

/// One font file. The last two serve for the characters that the others lack.
enum class Face : std::uint8_t { Regular, Bold, Speech, SpeechBold, Fallback, Emoji };

/// Measures and rasterises characters, without a window. Lengths are in font sizes.
class Fonts {
 public:
  struct Metrics {
    /// The face that has the character.
    Face face;
    float advance;
  };

  struct Picture {
    Pixels pixels;
    /// From the pen to the top left corner, in pixels with y up.
    Vec2 corner;
    float pixelsPerEm;
  };

  Fonts();
  ~Fonts();

  [[nodiscard]] Metrics Measure(Face preferred, char32_t code);
  [[nodiscard]] float Kerning(Face face, char32_t left, char32_t right);
  [[nodiscard]] float CapHeight(Face face);
  /// White, but for emoji, which also come in the nearest larger size that there is.
  [[nodiscard]] Picture Rasterize(Face face, char32_t code, int pixelsPerEm);

 private:
  struct Loaded;

  /// Throws when the font is not installed.
  [[nodiscard]] Loaded& Load(Face face);

  std::array<std::unique_ptr<Loaded>, 6> m_faces;
};

}  // namespace qf
