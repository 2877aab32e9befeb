#pragma once

#include "engine/scene/geometry.h"

namespace qf {

enum class Font { Regular, Bold, Speech };

constexpr auto EnumNames(Font) {
  return std::to_array<EnumName<Font>>({{"regular", Font::Regular}, {"bold", Font::Bold}, {"speech", Font::Speech}});
}

enum class TextAlign { Left, Center, Right };

constexpr auto EnumNames(TextAlign) {
  using enum TextAlign;
  return std::to_array<EnumName<TextAlign>>({{"left", Left}, {"center", Center}, {"right", Right}});
}

enum class VerticalAlign { Top, Middle, Bottom };

constexpr auto EnumNames(VerticalAlign) {
  using enum VerticalAlign;
  return std::to_array<EnumName<VerticalAlign>>({{"top", Top}, {"middle", Middle}, {"bottom", Bottom}});
}

/// All that decides where the characters of a text go.
struct TextFormat {
  Font font = Font::Regular;
  float fontSize = 40;
  /// A text that does not fit shrinks, but not below this.
  float minFontSize = 28;
  /// From one line to the next, in font sizes.
  float lineSpacing = 1.15f;
  TextAlign align = TextAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  /// What still does not fit is cut off with "…" instead of overflowing.
  bool ellipsis = false;
  /// Off for what players have typed, so that tags in it show as they are.
  bool rich = true;

  void Describe(Fields& f);
};

/// What is drawn behind the characters. The lengths shrink with the text.
struct TextEffects {
  float outline = 0;
  Color outlineColor{0.208f, 0.086f, 0.247f};
  /// The offset of a copy of the outlined text; "0 -4" drops it.
  Vec2 shadow;
  /// The outline's colour, unless given.
  std::optional<Color> shadowColor;

  void Describe(Fields& f);
};

}  // namespace qf
