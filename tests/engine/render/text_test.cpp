#include "engine/render/text.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace qf {
namespace {

class TextTest : public testing::Test, protected TestApp {
 protected:
  Text& Label(std::string_view text, Vec2 size = {}, const TextFormat& format = {}) {
    Text& label = scene().AddChild("label").Add<Text>();
    label.node().SetSize(size);
    label.SetFormat(format);
    label.SetText(text);
    return label;
  }

  float WidthOf(std::string_view text) { return Label(text).PreferredSize().x; }
};

TEST_F(TextTest, TagsAreNotCharactersButAnythingElseIs) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<b>a</b><color=#0000>b</color><color=orange>c", "abc"},
      {"a<br>b</color>", "a\nb"},
      {"1 < 2 <id> <color=mauvish> <sprite=missing> <", "1 < 2 <id> <color=mauvish> <sprite=missing> <"},
      {"é€🦔", "é€🦔"},
      {"a\xFF\xE2\x82", "a\uFFFD\uFFFD"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(Label(text).PlainText(), plain);
  EXPECT_EQ(Label("<b>é🦔</b>").characterCount(), 2);
  EXPECT_EQ(Label("<b>a", {}, {.rich = false}).PlainText(), "<b>a");
}

TEST_F(TextTest, IsKerned) { EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 1); }

TEST_F(TextTest, FitsTheSizeThatItAsksFor) {
  Text& label = Label("lantern lantern lantern");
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

  const Text& split = Label("Quillfens", {width * 0.5f, 500});
  EXPECT_EQ(split.lineCount(), 2);
  EXPECT_FALSE(split.overflows());

  const Text& cut = Label("Quillfens", {width * 0.5f, 30}, {.ellipsis = true});
  EXPECT_EQ(cut.fittedFontSize(), 28);
  EXPECT_EQ(cut.lineCount(), 1);
  EXPECT_TRUE(cut.overflows());
}

TEST_F(TextTest, FindsLinksAndCarets) {
  const Text& linked = Label("Read the\n<link=\"terms\">terms</link>", {400, 200});
  EXPECT_EQ(linked.LinkAt({0, -20}), "terms");
  EXPECT_EQ(linked.LinkAt({0, 20}), std::nullopt);
  EXPECT_EQ(linked.LinkAt({150, -20}), std::nullopt);

  const Text& typed = Label("aé\nb ", {400, 200}, {.align = TextAlign::Left});
  for (const std::size_t offset : {0, 1, 3, 4, 5, 6}) {
    EXPECT_EQ(typed.CaretOffsetAt(typed.CaretRect(offset).center()), offset);
  }
  EXPECT_EQ(Label("", {400, 200}, {.align = TextAlign::Left}).CaretRect(0).min.x, -200);
}

}  // namespace
}  // namespace qf
