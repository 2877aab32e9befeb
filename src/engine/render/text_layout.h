#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/sprite.h"
#include "engine/render/text_style.h"

namespace qf {

/// Where the characters of a text go. Shaping depends on the text alone; arranging fits the result into a rectangle.
/// Characters stay in the order in which they are stored; a line that holds right-to-left runs places each character
/// where it is seen, so that Hebrew and Arabic read from the right.
class TextLayout {
 public:
  /// Lengths are in font sizes.
  struct Character {
    char32_t code = 0;
    /// What is drawn for it: the code, or the mirrored or joined form that its direction and neighbours ask for.
    char32_t glyph = 0;
    Face face = Face::Regular;
    bool underlined = false;
    /// Where it begins if the whole text is one line.
    float x = 0;
    float advance = 0;
    std::size_t offset = 0;
    std::optional<Color> color;
    /// An index into `links`.
    std::optional<int> link;
    /// Stands in for a glyph.
    SpriteRef icon;
    /// Its bidirectional embedding level: odd where it reads from right to left.
    std::uint8_t level = 0;
    /// That of its paragraph.
    std::uint8_t paragraphLevel = 0;
    /// From the start of its line to its left edge, as the line is seen.
    float lineX = 0;
  };

  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    /// In font sizes, without the blanks at which it was wrapped.
    float width = 0;
    /// The pen at its start, in the rectangle's space.
    Vec2 origin;
    /// Its paragraph reads from right to left, so that a cut-off line ends on the left.
    bool rightToLeft = false;
  };

  /// How high an icon is, in font sizes.
  static constexpr float kIconHeight = 1.15f;

  explicit TextLayout(Application& app) : m_app(app) {}

  void Shape(std::string_view text, const TextFormat& format);
  /// At the full font size. A width of 0 sets no limit.
  [[nodiscard]] Vec2 Measure(float width) const;
  /// Does nothing when it is in that rectangle already.
  void Arrange(const Rect& rect);

  [[nodiscard]] std::span<const Character> characters() const { return m_characters; }
  [[nodiscard]] std::span<const std::string> links() const { return m_links; }
  /// Never empty once arranged.
  [[nodiscard]] std::span<const Line> lines() const { return m_lines; }
  [[nodiscard]] float fontSize() const { return m_fontSize; }
  [[nodiscard]] bool overflows() const { return m_overflows; }
  /// What follows the last line when the text was cut off.
  [[nodiscard]] const Character* ellipsis() const { return m_overflows && m_format.ellipsis ? &m_ellipsis : nullptr; }
  /// Around all lines.
  [[nodiscard]] const Rect& bounds() const { return m_bounds; }

  /// Where a character of the line is drawn from, at its left edge; at the line's end, where the ellipsis goes.
  [[nodiscard]] Vec2 PenAt(const Line& line, std::size_t index) const;
  /// The caret before a character of the line, on the side from which it is read; at the line's end, after its last.
  [[nodiscard]] Vec2 CaretAt(const Line& line, std::size_t index) const;
  /// Around the characters from `begin` to `end`, as high as the line; for none, the caret at `begin`.
  [[nodiscard]] Rect BoxOf(const Line& line, std::size_t begin, std::size_t end) const;

 private:
  struct Markup;

  [[nodiscard]] bool ApplyTag(std::string_view tag, std::size_t offset, Markup& markup);
  void Append(char32_t code, std::size_t offset, const Markup& markup, SpriteRef icon = nullptr);
  /// Resolves each paragraph's directions, and mirrors and joins the characters that they ask for.
  void ResolveDirections();
  /// Measures and kerns, in stored order.
  void Place();
  /// Places each line's characters in the order in which they are seen.
  void OrderLines();
  [[nodiscard]] float Width(std::size_t begin, std::size_t end) const;
  /// Answers false when a line is too wide or a word had to be split.
  bool BreakLines(float width, std::vector<Line>& lines) const;
  [[nodiscard]] std::size_t LinesThatFit(float height) const;
  [[nodiscard]] bool TryFontSize(float fontSize, Vec2 room);
  void CutOff(Vec2 room);
  void Align(const Rect& rect);

  Application& m_app;
  TextFormat m_format;
  float m_capHeight = 0;
  std::vector<Character> m_characters;
  std::vector<std::string> m_links;
  Character m_ellipsis;
  /// Some characters read from right to left.
  bool m_bidirectional = false;

  std::optional<Rect> m_rect;
  std::vector<Line> m_lines;
  float m_fontSize = 0;
  bool m_overflows = false;
  Rect m_bounds;
};

}  // namespace qf
