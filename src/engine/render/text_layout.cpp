/*
 * Turns tagged text into measured characters, breaks them into lines that fit a rectangle, and
 * tells where each character, caret and box is. Shape() comes first: it reads the tags, resolves
 * directions and places the characters in one endless row. Arrange() then chooses the font size,
 * cuts and orders the lines and aligns them, and PenAt(), CaretAt() and BoxOf() rely on its
 * result, while Measure() needs only Shape(). Widths and advances are in font sizes, so trying
 * another size measures no letter again.
 */
#include "engine/render/text_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/render/renderer.h"

namespace qf {
namespace {

// Stands for no limit, yet can still be divided and compared like any other length.
constexpr float kUnlimited = 1e9f;
/// So that a text fits the very size that it asked for, whatever rounding has done to that.
constexpr float kSlack = 0.05f;
/// How much height a single line needs, in font sizes.
constexpr float kInkHeight = 0.85f;
// Starting from 40, the sizes tried are 40, 38.4, 36.86 and so on.
constexpr float kShrinkStep = 0.96f;

// A known name goes first and anything else is parsed as a colour. If that fails too, the whole
// tag is shown as text.
std::optional<Color> TagColor(std::string_view value) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"white", "#FFFFFF"}, {"black", "#000000"},  {"red", "#F2495A"},    {"green", "#62CF3A"},
      {"blue", "#35A6F7"},  {"yellow", "#FFD73E"}, {"orange", "#FF8436"}, {"purple", "#992AEA"},
  };
  for (const auto& [name, hex] : kNames) {
    if (name == value) return Color::Parse(hex);
  }
  return Color::Parse(value);
}

/// Control characters, joiners, direction marks and embeddings, variation selectors, and what joining leaves of
/// the second character of a ligature.
bool IsInvisible(char32_t code) {
  return code < ' ' || (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

/// No script below Hebrew reads from right to left, and no mark that changes direction lies there.
constexpr char32_t kFirstRightToLeft = 0x0590;

bool IsOdd(std::uint8_t level) { return level % 2 == 1; }

Face FaceOf(Font font, bool bold) {
  if (font == Font::Speech) return bold ? Face::SpeechBold : Face::Speech;
  return bold || font == Font::Bold ? Face::Bold : Face::Regular;
}

float RoomOrUnlimited(float length) { return length > 0 ? length + kSlack : kUnlimited; }

}  // namespace

/// The tags that are open.
struct TextLayout::Markup {
  bool bold = false;
  bool underlined = false;
  // Colours nest, so closing one returns to the one around it. Bold, underline and link are plain
  // switches that a single closing tag ends.
  std::vector<Color> colors;
  std::optional<int> link;
};

void TextLayout::Shape(std::string_view text, const TextFormat& format) {
  // Cap height and ellipsis depend on the font alone. The test has to come before m_format is
  // replaced, since it compares against the font of the last call.
  if (m_capHeight == 0 || format.font != m_format.font) {
    Fonts& fonts = m_app.renderer().fonts();
    m_capHeight = fonts.CapHeight(FaceOf(format.font, false));
    const auto [face, advance] = fonts.Measure(FaceOf(format.font, false), U'…');
    m_ellipsis = {.code = U'…', .glyph = U'…', .face = face, .advance = advance};
  }
  m_format = format;
  m_characters.clear();
  m_links.clear();
  // The old lines refer to characters that are gone. Without the reset, Arrange() would keep them
  // as long as the rectangle stayed the same.
  m_rect.reset();

  Markup markup;
  for (std::size_t next = 0; next < text.size();) {
    const std::size_t offset = next;
    // With no closing bracket, or with a tag that is refused, the '<' is appended like any other
    // character and reading goes on right behind it.
    if (format.rich && text[offset] == '<') {
      const std::size_t close = text.find('>', offset);
      if (close != std::string_view::npos && ApplyTag(text.substr(offset + 1, close - offset - 1), offset, markup)) {
        next = close + 1;
        continue;
      }
    }
    // This moves next past the whole code point, while offset still holds its first byte for the
    // carets.
    const char32_t code = NextCodePoint(text, next);
    Append(code == '\t' ? ' ' : code, offset, markup);
  }
  // Directions come first, since they decide which form of a letter is measured.
  ResolveDirections();
  Place();
}

// False has the tag shown as text. Simple tags are compared as a whole, and those that take a
// value by the name before the '='.
bool TextLayout::ApplyTag(std::string_view tag, std::size_t offset, Markup& markup) {
  const std::string_view name = tag.substr(0, tag.find('='));
  // For "color=red" the name is "color" and the value "red". Without a '=' the name is the whole
  // tag, and the minimum keeps the start of the empty value in range.
  std::string_view value = tag.substr(std::min(name.size() + 1, tag.size()));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

  if (tag == "b" || tag == "/b") {
    markup.bold = tag == "b";
  } else if (tag == "u" || tag == "/u") {
    markup.underlined = tag == "u";
  } else if (tag == "br") {
    Append('\n', offset, markup);
  } else if (name == "color") {
    const auto color = TagColor(value);
    if (!color) return false;
    markup.colors.push_back(*color);
  } else if (tag == "/color") {
    if (!markup.colors.empty()) markup.colors.pop_back();
  } else if (name == "link") {
    // A link is known by its place in m_links, so the number is taken before the new entry is
    // added.
    markup.link = static_cast<int>(m_links.size());
    m_links.emplace_back(value);
  } else if (tag == "/link") {
    markup.link.reset();
  } else if (name == "sprite") {
    SpriteRef icon = Sprite::Load(m_app, Assets::PathOf(value, "sprites/", ".png"));
    if (!icon) {
      LogError("No sprite '{0}' for a text", value);
      return false;
    }
    // The object replacement character holds the icon's place, so that an icon wraps, takes a
    // caret and is ordered like a letter.
    Append(U'\uFFFC', offset, markup, std::move(icon));
  } else {
    return false;
  }
  return true;
}

void TextLayout::Append(char32_t code, std::size_t offset, const Markup& markup, SpriteRef icon) {
  Character added{.code = code,
                  .glyph = code,
                  .face = FaceOf(m_format.font, markup.bold),
                  .underlined = markup.underlined,
                  .offset = offset,
                  .link = markup.link};
  if (!markup.colors.empty()) added.color = markup.colors.back();
  if (icon) {
    // Height is fixed in font sizes and the width keeps the picture's proportions: 128 by 64
    // pixels become twice as wide as high.
    added.advance = kIconHeight * icon->size().x / icon->size().y;
    added.icon = std::move(icon);
  }
  m_characters.push_back(std::move(added));
}

void TextLayout::ResolveDirections() {
  m_bidirectional = std::ranges::any_of(m_characters, [](const Character& c) { return c.code >= kFirstRightToLeft; });
  // Nothing here can change direction, so FriBidi is not needed, and OrderLines() uses the same
  // flag to leave it out.
  if (!m_bidirectional) return;

  std::vector<FriBidiChar> codes;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<FriBidiArabicProp> joining;
  // Each paragraph, which ends at a newline, is resolved by itself, so one may read from the left
  // and the next from the right.
  for (std::size_t begin = 0; begin < m_characters.size();) {
    std::size_t end = begin;
    while (end < m_characters.size() && m_characters[end].code != '\n') ++end;
    const auto length = static_cast<FriBidiStrIndex>(end - begin);
    codes.resize(end - begin);
    for (std::size_t i = begin; i < end; ++i) codes[i - begin] = m_characters[i].code;
    types.resize(codes.size());
    brackets.resize(codes.size());
    levels.resize(codes.size());
    joining.resize(codes.size());

    fribidi_get_bidi_types(codes.data(), length, types.data());
    fribidi_get_bracket_types(codes.data(), length, types.data(), brackets.data());
    // The first letter that has a direction gives the paragraph its own.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // FriBidi returns 0 when it fails. Then, as for an empty paragraph, glyphs and levels stay as
    // they were.
    if (length > 0 &&
        fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) != 0) {
      // The order matters: the letters' joining types come first, then what their neighbours make
      // of these, and last the joined forms and mirrored brackets, which replace the codes.
      fribidi_get_joining_types(codes.data(), length, joining.data());
      fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
      fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), length, joining.data(),
                    codes.data());
      const auto paragraphLevel = static_cast<std::uint8_t>(FRIBIDI_DIR_TO_LEVEL(direction));
      for (std::size_t i = begin; i < end; ++i) {
        Character& c = m_characters[i];
        // Only the glyph changes. The code stays as it was written, for line breaks and for
        // reading the text back.
        if (!c.icon) c.glyph = codes[i - begin];
        c.level = static_cast<std::uint8_t>(levels[i - begin]);
        c.paragraphLevel = paragraphLevel;
      }
    }
    begin = end + 1;
  }
}

void TextLayout::Place() {
  Fonts& fonts = m_app.renderer().fonts();
  const Character* last = nullptr;
  for (Character& c : m_characters) {
    // Characters without an advance get their place too, since widths are differences between
    // places.
    if (last) c.x = last->x + last->advance;
    // Whatever is skipped here keeps its advance: an icon the one it was given, an invisible
    // character the one it began with.
    if (!c.icon && !IsInvisible(c.glyph)) {
      const auto [face, advance] = fonts.Measure(c.face, c.glyph);
      // The face that comes back may differ from the one asked for, and kerning and drawing have
      // to use the one that was measured.
      c.face = face;
      c.advance = advance;
      // Only pairs that are seen in the order in which they are stored are kerned.
      if (last && last->face == face && last->advance > 0 && !last->icon && !IsOdd(last->level) && !IsOdd(c.level))
        c.x += fonts.Kerning(face, last->glyph, c.glyph);
    }
    last = &c;
  }
}

// Places run on through the whole text, so no sum is needed: from a character at 2 to one at 5
// that is 0.5 wide, the width is 3.5, kerning included.
float TextLayout::Width(std::size_t begin, std::size_t end) const {
  return begin < end ? m_characters[end - 1].x + m_characters[end - 1].advance - m_characters[begin].x : 0;
}

// Breaks at the last space before the text grows too wide. With letters and spaces 1 wide and room
// for 5, "ab cdef" reaches 6 at the 'e', so "ab" ends its line and "cdef" goes on the next. The
// result is false if a word had to be split or, without wrapping, a line is too wide.
bool TextLayout::BreakLines(float width, std::vector<Line>& lines) const {
  lines.clear();
  bool clean = true;
  std::size_t begin = 0;
  std::size_t wordStart = 0;
  const auto endLine = [&](std::size_t end, std::size_t next) {
    lines.push_back({begin, end, Width(begin, end)});
    begin = wordStart = next;
  };

  for (std::size_t i = 0; i < m_characters.size(); ++i) {
    const char32_t code = m_characters[i].code;
    if (code == '\n') {
      endLine(i, i + 1);
    } else if (code == ' ') {
      // A space is not tested against the width, so spaces at the end of a line may hang over its
      // edge.
      wordStart = i + 1;
    } else if (Width(begin, i + 1) > width) {
      if (m_format.wrap && wordStart > begin) {
        std::size_t end = wordStart;
        while (end > begin && m_characters[end - 1].code == ' ') --end;
        endLine(end, wordStart);
      }
      // Moved to a line of its own, the word may fit now. If it still does not, no line can hold
      // it whole.
      if (Width(begin, i + 1) <= width) continue;
      clean = false;
      // The line ends before this character, but never without having one, so a letter wider than
      // the room still gets a line.
      if (m_format.wrap && i > begin) endLine(i, i);
    }
  }
  // This runs for an empty text as well, so there is at least one line for those who ask for the
  // first or the last.
  endLine(m_characters.size(), m_characters.size());
  return clean;
}

Vec2 TextLayout::Measure(float width) const {
  if (m_characters.empty()) return {};
  std::vector<Line> lines;
  // Lines are broken in font sizes, hence the division. Whether a word had to be split makes no
  // difference to the measure.
  BreakLines(RoomOrUnlimited(width) / m_format.fontSize, lines);
  const float widest = std::ranges::max(lines, {}, &Line::width).width;
  return Vec2{widest, static_cast<float>(lines.size()) * m_format.lineSpacing} * m_format.fontSize;
}

// The steps build on each other: cutting needs the final font size, ordering needs the final ends
// of the lines and may change their widths, and aligning needs those widths.
void TextLayout::Arrange(const Rect& rect) {
  if (std::exchange(m_rect, rect) == rect) return;
  const Vec2 room{RoomOrUnlimited(rect.size().x), RoomOrUnlimited(rect.size().y)};
  const float smallest = std::max(m_format.minFontSize, 1.0f);
  m_overflows = !TryFontSize(m_format.fontSize, room);
  // Lines are broken anew at each size, since smaller letters let more words on a line. The
  // maximum makes the last try land exactly on the smallest size, which ends the loop.
  while (m_overflows && m_fontSize > smallest) {
    m_overflows = !TryFontSize(std::max(m_fontSize * kShrinkStep, smallest), room);
  }
  if (m_overflows) {
    // At the smallest size, a word split over two lines is no overflow.
    const auto tooWide = [&](const Line& line) { return line.width * m_fontSize > room.x; };
    // The first line counts as fitting however low the rectangle is.
    m_overflows =
        m_lines.size() > std::max<std::size_t>(LinesThatFit(room.y), 1) || std::ranges::any_of(m_lines, tooWide);
  }
  if (ellipsis()) CutOff(room);
  OrderLines();
  Align(rect);
}

// The first line needs only its ink height and each further one the full spacing. At height 100,
// size 20 and spacing 1.2, (5 - 0.85) / 1.2 + 1 is about 4.46, so four lines fit.
std::size_t TextLayout::LinesThatFit(float height) const {
  return ClampCast<std::size_t>((height / m_fontSize - kInkHeight) / m_format.lineSpacing + 1);
}

// Size and lines stay as tried even when they do not fit, and Arrange() goes on with those of its
// last try.
bool TextLayout::TryFontSize(float fontSize, Vec2 room) {
  m_fontSize = fontSize;
  return BreakLines(room.x / fontSize, m_lines) && m_lines.size() <= LinesThatFit(room.y);
}

// Drops the lines that do not fit, then shortens the last one until the ellipsis has room behind
// it. Spaces before the ellipsis go as well, and a very narrow rectangle may leave nothing but the
// ellipsis.
void TextLayout::CutOff(Vec2 room) {
  m_lines.resize(std::clamp<std::size_t>(LinesThatFit(room.y), 1, m_lines.size()));
  Line& last = m_lines.back();
  const float width = room.x / m_fontSize - m_ellipsis.advance;
  while (last.end > last.begin && (Width(last.begin, last.end) > width || m_characters[last.end - 1].code == ' ')) {
    --last.end;
  }
  last.width = Width(last.begin, last.end) + m_ellipsis.advance;
}

void TextLayout::Align(const Rect& rect) {
  // An alignment numbered 0, 1 or 2 puts none, half or all of the spare room before the text.
  const float across = static_cast<float>(m_format.align) / 2;
  const float down = static_cast<float>(m_format.verticalAlign) / 2;
  const float lineHeight = m_format.lineSpacing * m_fontSize;
  const float height = lineHeight * static_cast<float>(m_lines.size());
  // A text higher than its rectangle has negative spare room, so when centred it sticks out
  // equally above and below.
  float top = rect.max.y - (rect.size().y - height) * down;
  // The sides start inside out, so that the first line sets them both.
  m_bounds = {{kUnlimited, top - height}, {-kUnlimited, top}};
  for (Line& line : m_lines) {
    // Capitals are centred in their line, which looks right whatever ascent a font claims.
    const float width = line.width * m_fontSize;
    line.origin = {rect.min.x + (rect.size().x - width) * across, top - (lineHeight + m_capHeight * m_fontSize) / 2};
    m_bounds.min.x = std::min(m_bounds.min.x, line.origin.x);
    m_bounds.max.x = std::max(m_bounds.max.x, line.origin.x + width);
    top -= lineHeight;
  }
}

// Gives each character its lineX, the distance from the line's left edge in font sizes. It has to
// follow the breaking of lines, since what is reordered is the content of one line.
void TextLayout::OrderLines() {
  std::vector<FriBidiChar> codes;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  std::vector<FriBidiStrIndex> seen;
  for (Line& line : m_lines) {
    const float cut = ellipsis() && &line == &m_lines.back() ? m_ellipsis.advance : 0;
    line.rightToLeft = line.begin < m_characters.size() && IsOdd(m_characters[line.begin].paragraphLevel);
    // The ellipsis stands where the line ends: on the left of one that reads from the right.
    const float start = line.rightToLeft ? cut : 0;
    const auto mixed = [&] {
      return std::any_of(m_characters.begin() + static_cast<std::ptrdiff_t>(line.begin),
                         m_characters.begin() + static_cast<std::ptrdiff_t>(line.end),
                         [](const Character& c) { return IsOdd(c.level); });
    };
    // Such a line is seen as it is stored, so its characters only move together until the first
    // stands at the start.
    if (!m_bidirectional || !mixed()) {
      for (std::size_t i = line.begin; i < line.end; ++i) {
        m_characters[i].lineX = start + m_characters[i].x - m_characters[line.begin].x;
      }
      continue;
    }

    const std::size_t count = line.end - line.begin;
    codes.resize(count);
    types.resize(count);
    levels.resize(count);
    seen.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      codes[i] = m_characters[line.begin + i].code;
      levels[i] = static_cast<FriBidiLevel>(m_characters[line.begin + i].level);
      // Entry n will name the character seen nth from the left, and begins as the stored order.
      seen[i] = static_cast<FriBidiStrIndex>(i);
    }
    const auto length = static_cast<FriBidiStrIndex>(count);
    fribidi_get_bidi_types(codes.data(), length, types.data());
    // Reorders the indices by level, and with this flag keeps marks behind the letters that they
    // belong to.
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), length, 0,
                             line.rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR, levels.data(), nullptr,
                             seen.data()) == 0) {
      // Left as it is stored, which is still readable from the left.
      for (std::size_t i = 0; i < count; ++i) seen[i] = static_cast<FriBidiStrIndex>(i);
    }

    // Neighbours in storage keep the room between them that kerning gave; any others simply follow each other.
    float x = start;
    const Character* previous = nullptr;
    for (std::size_t at = 0; at < count; ++at) {
      Character& c = m_characters[line.begin + static_cast<std::size_t>(seen[at])];
      // With the order 0, 1, 4, 3, 2, only 1 follows its neighbour in storage and keeps their
      // distance. The other three are set apart by the advance of the one before.
      if (previous) x += at > 0 && seen[at] == seen[at - 1] + 1 ? c.x - previous->x : previous->advance;
      c.lineX = x;
      previous = &c;
    }
    // Reordering changes which kerning counts, so the width is taken again. In a line that reads
    // from the right, the start already includes the ellipsis.
    line.width = (previous ? x + previous->advance : start) + (line.rightToLeft ? 0 : cut);
  }
}

// The end of the line is where the ellipsis goes: at the left edge if it reads from the right, or
// else after the rightmost character, which need not be the last one stored.
Vec2 TextLayout::PenAt(const Line& line, std::size_t index) const {
  float x = 0;
  if (index < line.end) {
    x = m_characters[index].lineX;
  } else if (!line.rightToLeft) {
    for (std::size_t i = line.begin; i < line.end; ++i) {
      x = std::max(x, m_characters[i].lineX + m_characters[i].advance);
    }
  }
  return {line.origin.x + x * m_fontSize, line.origin.y};
}

Vec2 TextLayout::CaretAt(const Line& line, std::size_t index) const {
  // An empty line has no character to stand beside, so its caret is at the origin.
  if (line.end == line.begin) return PenAt(line, index);
  // For a character at 3 that is 1 wide, the caret before it is at 3 and the one after it at 4. At
  // an odd level, which reads from the right, these are 4 and 3.
  const bool after = index >= line.end;
  const Character& c = m_characters[after ? line.end - 1 : index];
  // A caret before a character stands on the side from which it is read, and one after the last on the other.
  const float x = IsOdd(c.level) != after ? c.lineX + c.advance : c.lineX;
  return {line.origin.x + x * m_fontSize, line.origin.y};
}

Rect TextLayout::BoxOf(const Line& line, std::size_t begin, std::size_t end) const {
  // This undoes the centring of capitals in Align(), so a box reaches from the top of its line to
  // the top of the next, with no gap between them.
  const float below = (m_format.lineSpacing - m_capHeight) / 2 * m_fontSize;
  float left = CaretAt(line, begin).x;
  float right = left;
  // An empty range stays a caret without width. In a line of mixed directions the characters of a
  // range may lie apart, and the box then spans everything between them.
  if (begin < end) {
    left = kUnlimited;
    right = -kUnlimited;
    for (std::size_t i = begin; i < end; ++i) {
      const float x = line.origin.x + m_characters[i].lineX * m_fontSize;
      left = std::min(left, x);
      right = std::max(right, x + m_characters[i].advance * m_fontSize);
    }
  }
  return {{left, line.origin.y - below}, {right, line.origin.y + m_format.lineSpacing * m_fontSize - below}};
}

}  // namespace qf
