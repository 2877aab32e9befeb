/*
 * Keeps a label's string, format and effects, and answers measuring, hit testing and drawing from
 * one TextLayout that is built on demand. Shaped() redoes what depends on the text and its format,
 * once a change has cleared m_shaped. Arranged() goes on to lines and positions in the node's
 * present rectangle. Questions that need no lines use the first, the others the second. Both write
 * to mutable members, so even a const call may rebuild the layout.
 */
#include "engine/render/text.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "engine/render/painter.h"
#include "engine/render/text_layout.h"

namespace qf {
namespace {

using Character = TextLayout::Character;
using Line = TextLayout::Line;

/// Calls `visit(character, pen)` for each of the first `count` characters that takes up room on a line in sight.
template <class Visitor>
void ForEachShown(const TextLayout& layout, const Painter& painter, std::size_t count, Visitor visit) {
  const auto lines = layout.lines();
  for (const Line& line : lines) {
    // A single line is not tested again, since Draw() has already tested the whole text.
    if (lines.size() > 1 && !painter.Sees(layout.BoxOf(line, line.begin, line.end))) continue;
    // The count runs over the whole text, not over each line, so lines beyond it show nothing.
    for (std::size_t i = line.begin; i < std::min(line.end, count); ++i) {
      if (layout.characters()[i].advance > 0) visit(layout.characters()[i], layout.PenAt(line, i));
    }
  }
  // The ellipsis stands behind the last character that was kept, so it appears only once all of
  // those are shown.
  if (layout.ellipsis() && count >= lines.back().end)
    visit(*layout.ellipsis(), layout.PenAt(lines.back(), lines.back().end));
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::Describe(Fields& f) {
  Graphic::Describe(f);
  f("text", m_text);
  m_format.Describe(f);
  m_effects.Describe(f);
  // The fields may just have been overwritten, so the next use has to shape them again.
  m_shaped = false;
}

void Text::SetText(std::string_view text) {
  if (m_text == text) return;
  m_text = text;
  Invalidate();
}

std::string Text::PlainText() const {
  std::string plain;
  // An icon is held as a placeholder character, which is no part of what can be read. A `<br>`
  // comes out as a newline.
  for (const Character& character : Shaped().characters()) {
    if (!character.icon) plain += ToUtf8(character.code);
  }
  return plain;
}

void Text::SetFormat(const TextFormat& format) {
  m_format = format;
  Invalidate();
}

void Text::SetFontSize(float size) {
  if (std::exchange(m_format.fontSize, size) != size) Invalidate();
}

int Text::characterCount() const { return static_cast<int>(Shaped().characters().size()); }
int Text::lineCount() const { return static_cast<int>(Arranged().lines().size()); }
float Text::fittedFontSize() const { return Arranged().fontSize(); }
bool Text::overflows() const { return Arranged().overflows(); }

// Each character is tested by itself, so a link that wraps can be hit on both lines, but not in
// the empty room beside them.
std::optional<std::string> Text::LinkAt(Vec2 point) const {
  const TextLayout& layout = Arranged();
  for (const Line& line : layout.lines()) {
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const std::optional<int> link = layout.characters()[i].link;
      if (link && layout.BoxOf(line, i, i + 1).Contains(point)) return layout.links()[*link];
    }
  }
  return std::nullopt;
}

Rect Text::CaretRect(std::size_t offset) const {
  const TextLayout& layout = Arranged();
  const auto characters = layout.characters();
  // Tags take up bytes but are no characters, so an offset inside one goes to the next character:
  // in "<b>Hi", offsets 0 to 3 all give index 0. An offset past the last character gives the index
  // after it.
  const std::size_t index = std::ranges::lower_bound(characters, offset, {}, &Character::offset) - characters.begin();
  // This is the last line that begins at or before the index. The first line begins at 0, so there
  // is one to step back to.
  const Line& line = *std::prev(std::ranges::upper_bound(layout.lines(), index, {}, &Line::begin));
  return layout.BoxOf(line, index, index);
}

std::size_t Text::CaretOffsetAt(Vec2 point) const {
  // Lines run downwards while y grows upwards, so the search moves on while the point is below a
  // line's lower edge. Points above or below the text go to the first or the last line.
  const TextLayout& layout = Arranged();
  const Line* line = &layout.lines().front();
  while (line != &layout.lines().back() && point.y < layout.BoxOf(*line, line->begin, line->end).min.y) ++line;
  // The nearest caret, which in a line that reads both ways is not always the next one along.
  std::size_t index = line->begin;
  float nearest = std::abs(layout.CaretAt(*line, index).x - point.x);
  for (std::size_t i = line->begin + 1; i <= line->end; ++i) {
    const float distance = std::abs(layout.CaretAt(*line, i).x - point.x);
    if (distance < nearest) {
      nearest = distance;
      index = i;
    }
  }
  // The caret after the last character has no offset of its own and stands for the end of the
  // string.
  return index < layout.characters().size() ? layout.characters()[index].offset : m_text.size();
}

Rect Text::localBounds() const {
  const Rect rect = node().rect();
  return rect.empty() ? Arranged().bounds() : rect;
}

Rect Text::letterBounds() const { return Arranged().bounds(); }

Vec2 Text::PreferredSize() const { return Shaped().Measure(0); }
float Text::PreferredHeight(float width) const { return Shaped().Measure(width).y; }

void Text::Draw(Painter& painter) const {
  if (m_text.empty()) return;
  const TextLayout& layout = Arranged();
  const float size = layout.fontSize();
  // The bounds are of the letters' layout alone, so they are widened by a font size in all to
  // leave room for outline and shadow.
  if (!painter.Sees(Rect::Around(layout.bounds().center(), layout.bounds().size() + Vec2{size, size}))) return;

  // No limit becomes the largest index, and a negative limit counts as zero.
  const std::size_t count = m_visibleCharacters ? std::max(*m_visibleCharacters, 0) : SIZE_MAX;
  // A colour from a tag replaces the label's own but still fades with it.
  const auto colorOf = [&](const Character& c) { return c.color ? c.color->WithAlpha(c.color->a * alpha()) : color(); };
  // Effects are given for the full font size and shrink with the letters: an outline of 4 at size
  // 40 becomes 3 at size 30.
  const float shrunk = size / m_format.fontSize;

  const auto drawBehind = [&](Vec2 shift, Color tint) {
    painter.UseFont(size, m_effects.outline * shrunk);
    ForEachShown(layout, painter, count, [&](const Character& c, Vec2 pen) {
      // Fading faster than the letters keeps it from showing through them.
      const float opacity = colorOf(c).a;
      if (!c.icon) painter.Glyph(c.face, c.glyph, pen + shift, tint.WithAlpha(tint.a * opacity * opacity));
    });
  };
  // Shadow, outline and letters are separate passes over the whole text, so the outline of one
  // letter cannot cover the letter before it.
  if (m_effects.shadow != Vec2{})
    drawBehind(m_effects.shadow * shrunk, m_effects.shadowColor.value_or(m_effects.outlineColor));
  if (m_effects.outline > 0) drawBehind({}, m_effects.outlineColor);

  bool decorated = false;
  painter.UseFont(size, std::nullopt);
  // An emoji takes only its opacity from the text, so that a text colour does not tint it.
  ForEachShown(layout, painter, count, [&](const Character& c, Vec2 pen) {
    decorated = decorated || c.icon || c.underlined;
    if (!c.icon)
      painter.Glyph(c.face, c.glyph, pen, c.face == Face::Emoji ? Color().WithAlpha(colorOf(c).a) : colorOf(c));
  });
  if (!decorated) return;

  // Icons and underlines need the painter to switch from font to sprite, so they wait until all
  // the letters are drawn.
  ForEachShown(layout, painter, count, [&](const Character& c, Vec2 pen) {
    const auto box = [&](float bottom, float height) {
      // Bottom and height are in font sizes from the baseline, so the decorations scale with the
      // letters.
      return Rect{pen + Vec2{0, bottom} * size, pen + Vec2{c.advance, bottom + height} * size};
    };
    if (c.icon) {
      painter.UseSprite(c.icon, c.advance * size / c.icon->size().x, {});
      painter.Quad(box(-0.24f, TextLayout::kIconHeight), kWholeSprite, Color().WithAlpha(colorOf(c).a));
    } else if (c.underlined) {
      painter.UseSprite(nullptr, 1, {});
      painter.Quad(box(-0.17f, 0.07f), kWholeSprite, colorOf(c));
    }
  });
}

// Needed after a change that can alter the preferred size. Effects and the count of visible
// characters do not, so their setters pass this by.
void Text::Invalidate() {
  m_shaped = false;
  node().InvalidateLayout();
}

TextLayout& Text::Shaped() const {
  if (!m_layout) m_layout = std::make_unique<TextLayout>(app());
  if (!m_shaped) m_layout->Shape(m_text, m_format);
  // Set only after shaping has returned, so that after an exception the next call tries again.
  m_shaped = true;
  return *m_layout;
}

const TextLayout& Text::Arranged() const {
  // Arranging again in an unchanged rectangle returns at once, which is why each question may ask
  // for it.
  Shaped().Arrange(node().rect());
  return *m_layout;
}

}  // namespace qf
