/*
 * Lays out labels and checks measurements, line breaks, tags, links, carets and reading direction.
 * Most tests create a Text in a box centred on its node, so coordinates run from minus half to
 * plus half its size. Texts are UTF-8 and caret offsets count bytes, while characters are counted
 * as code points. Tests of visual order use a TextLayout directly, which has to be shaped before
 * it is arranged.
 */
#include "engine/render/text.h"

#include <gtest/gtest.h>

#include "engine/render/text_layout.h"
#include "support/test_app.h"

namespace qf {
namespace {

class TextTest : public testing::Test, protected TestApp {
 protected:
  // Each call adds a new node, so labels made earlier in a test stay valid beside the new one.
  Text& Label(std::string_view text, Vec2 size = {}, const TextFormat& format = {}) {
    Text& label = scene().AddChild("label").Add<Text>();
    label.node().SetSize(size);
    label.SetFormat(format);
    label.SetText(text);
    return label;
  }

  float WidthOf(std::string_view text) { return Label(text).PreferredSize().x; }

  /// The glyphs of a one-line text from left to right, as they are seen.
  std::u32string Seen(std::string_view text, const TextFormat& format = {}) {
    TextLayout layout(app);
    layout.Shape(text, format);
    layout.Arrange({{-1000, -100}, {1000, 100}});
    std::vector<TextLayout::Character> seen(layout.characters().begin(), layout.characters().end());
    // Characters are stored in the order of the text; sorting by position gives the order on the
    // screen. The rectangle is wide enough to keep the text on one line.
    std::ranges::stable_sort(seen, {}, &TextLayout::Character::lineX);
    std::u32string glyphs;
    for (const auto& c : seen) glyphs += c.glyph;
    return glyphs;
  }
};

TEST_F(TextTest, TagsAreNotCharactersButAnythingElseIs) {
  // A tag that is understood vanishes, even a closing one with nothing to close, and br becomes a
  // line break. Unknown names, colours and sprites stay as typed. The stray byte and the sequence
  // cut short each become one replacement character.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<b>a</b><color=#0000>b</color><color=orange>c", "abc"},
      {"a<br>b</color>", "a\nb"},
      {"1 < 2 <id> <color=mauvish> <sprite=missing> <", "1 < 2 <id> <color=mauvish> <sprite=missing> <"},
      {"é€🦔", "é€🦔"},
      {"a\xFF\xE2\x82", "a\uFFFD\uFFFD"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(Label(text).PlainText(), plain);
  // Two characters, though they take six bytes and stand between tags.
  EXPECT_EQ(Label("<b>é🦔</b>").characterCount(), 2);
  EXPECT_EQ(Label("<b>a", {}, {.rich = false}).PlainText(), "<b>a");
}

TEST_F(TextTest, IsKerned) { EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 1); }

TEST_F(TextTest, FitsTheSizeThatItAsksFor) {
  Text& label = Label("lantern lantern lantern");
  // Room for two of the three words, so the third wraps. The height asked for at this width must
  // then suffice without shrinking the font.
  const float width = WidthOf("lantern lantern");
  label.node().SetSize({width, label.PreferredHeight(width)});
  EXPECT_EQ(label.lineCount(), 2);
  EXPECT_EQ(label.fittedFontSize(), label.fontSize());
}

TEST_F(TextTest, ShrinksBeforeItSplitsAWordOrOverflows) {
  const float width = WidthOf("Quillfens");
  const Text& shrunk = Label("Quillfens", {width * 0.8f, 500});
  EXPECT_EQ(shrunk.lineCount(), 1);
  EXPECT_NEAR(shrunk.fittedFontSize(), 31.3f, 0.8f);

  // One line at half the width would need a size near 20, given 31.3 at 0.8 of it. Shrinking stops
  // at 28, so the word is split instead.
  const Text& split = Label("Quillfens", {width * 0.5f, 500});
  EXPECT_EQ(split.lineCount(), 2);
  EXPECT_FALSE(split.overflows());

  // The height of 30 has room for one line at 28, so the rest of the word is cut off.
  const Text& cut = Label("Quillfens", {width * 0.5f, 30}, {.ellipsis = true});
  EXPECT_EQ(cut.fittedFontSize(), 28);
  EXPECT_EQ(cut.lineCount(), 1);
  EXPECT_TRUE(cut.overflows());
}

TEST_F(TextTest, FindsLinksAndCarets) {
  const Text& linked = Label("Read the\n<link=\"terms\">terms</link>", {400, 200});
  // The box is centred and y points up, so the second line lies below 0. At x 150 the point is on
  // that line but past the end of the word.
  EXPECT_EQ(linked.LinkAt({0, -20}), "terms");
  EXPECT_EQ(linked.LinkAt({0, 20}), std::nullopt);
  EXPECT_EQ(linked.LinkAt({150, -20}), std::nullopt);

  const Text& typed = Label("aé\nb ", {400, 200}, {.align = TextAlign::Left});
  // Offset 2 is left out because it falls inside the two bytes of é; 3 is before the line break
  // and 6 the end of the text.
  for (const std::size_t offset : {0, 1, 3, 4, 5, 6}) {
    EXPECT_EQ(typed.CaretOffsetAt(typed.CaretRect(offset).center()), offset);
  }
  // An empty text still has a caret, at the left edge of the 400 wide box.
  EXPECT_EQ(Label("", {400, 200}, {.align = TextAlign::Left}).CaretRect(0).min.x, -200);
}

TEST_F(TextTest, ReadsEachRunInItsOwnDirection) {
  // The first letter with a direction sets the paragraph's, numbers read from the left, brackets mirror.
  EXPECT_EQ(Seen("abc שלום def"), U"abc םולש def");
  EXPECT_EQ(Seen("שלום abc!"), U"!abc םולש");
  EXPECT_EQ(Seen("(שלום) 12"), U"12 (םולש)");
  EXPECT_EQ(Seen("Quillfens"), U"Quillfens");
  // Arabic letters join: initial meem, final reh, initial hah, medial beh, final alef, read from the right.
  EXPECT_EQ(Seen("مرحبا"), U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");

  // What is stored, and what is typed, keeps its order.
  const Text& name = Label("שלום", {400, 100}, {.align = TextAlign::Left, .rich = false});
  EXPECT_EQ(name.PlainText(), "שלום");
  const Rect first = name.CaretRect(0);
  const Rect last = name.CaretRect(std::string_view("שלום").size());
  // The caret before the first letter stands to the right of the one after the last, as the word
  // runs leftwards.
  EXPECT_GT(first.min.x, last.min.x);
  EXPECT_EQ(name.CaretOffsetAt(first.center()), 0u);
  EXPECT_EQ(name.CaretOffsetAt(last.center()), std::string_view("שלום").size());

  // Cut off, a right-to-left line ends on the left, where its ellipsis goes.
  TextLayout cut(app);
  // With wrapping off and the font kept from going below 40, the text can neither break nor shrink
  // and has to be cut.
  cut.Shape("שלום עולם ומלואו", {.minFontSize = 40, .wrap = false, .ellipsis = true});
  cut.Arrange({{0, 0}, {200, 50}});
  ASSERT_NE(cut.ellipsis(), nullptr);
  const auto& line = cut.lines().back();
  EXPECT_EQ(cut.PenAt(line, line.end).x, line.origin.x);
  // Each remaining letter leaves at least the width of the ellipsis free at the left end of the
  // line.
  for (std::size_t i = line.begin; i < line.end; ++i) EXPECT_GE(cut.characters()[i].lineX, cut.ellipsis()->advance);
}

}  // namespace
}  // namespace qf
