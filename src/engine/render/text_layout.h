#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/sprite.h"
#include "engine/render/text_style.h"

namespace qf {

/// Where the characters of a text go. Shaping depends on the text alone; arranging fits the result into a rectangle.
class TextLayout {
 public:
  /// Lengths are in font sizes.
  struct Character {
    char32_t code = 0;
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
  };

  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    /// In font sizes, without the blanks at which it was wrapped.
    float width = 0;
    /// The pen at its start, in the rectangle's space.
    Vec2 origin;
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

  /// The pen before a character of the line, or at the line's end.
  [[nodiscard]] Vec2 PenAt(const Line& line, std::size_t index) const;
  /// From one such pen to another, and as high as the line.
  [[nodiscard]] Rect BoxOf(const Line& line, std::size_t begin, std::size_t end) const;

 private:
  struct Markup;

  [[nodiscard]] bool ApplyTag(std::string_view tag, std::size_t offset, Markup& markup);
  void Append(char32_t code, std::size_t offset, const Markup& markup, SpriteRef icon = nullptr);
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

  std::optional<Rect> m_rect;
  std::vector<Line> m_lines;
  float m_fontSize = 0;
  bool m_overflows = false;
  Rect m_bounds;
};

}  // namespace qf
