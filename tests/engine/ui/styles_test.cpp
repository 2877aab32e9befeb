/*
 * Spawns widgets with the app's mounted styles and pieces and checks their size, their labels and
 * how far markup can alter them. The fixture mounts the content and registers two component types
 * under the names used in markup, which must happen before the first spawn.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "support/test_app.h"

namespace qf {
namespace {

// Only stores the key, so a test can read what the markup handed down.
struct I18NText : Component {
  std::string key;
  void Describe(Fields& f) override { f("key", key); }
};

struct HoldButton : Button {};

class StylesTest : public testing::Test, public TestApp {
 protected:
  StylesTest() {
    MountContent();
    app.componentTypes().AddAs<I18NText>("I18NText");
    app.componentTypes().AddAs<HoldButton>("HoldButton");
  }
};

TEST_F(StylesTest, TheStylesThatTheGalleryLeavesOutLoadAndHaveASize) {
  const std::pair<const char*, const char*> styles[] = {
      {"text", "body speech hero right"},
      {"image", "divider"},
      {"button", "locked back"},
      {"slider", "upright"},
      {"row", "tooltip"},
  };
  for (const auto& [tag, names] : styles) {
    // The second string of a pair lists several styles, so the button entry gives one spawn for
    // locked and one for back.
    for (const std::string& name : SplitWords(names)) {
      Node& column = Spawn(Format(R"(<column width="900"><{0} id="x" style="{1}"/></column>)", tag, name));
      // A text without words could measure as empty, so it gets one; widgets without a text are
      // left as they are.
      if (Text* text = column.FindInChildren<Text>()) text->SetText("Moth");
      StepFrames();
      EXPECT_FALSE(column.Find("x")->rect().empty()) << name;
    }
  }
}

TEST_F(StylesTest, AKeyReachesTheLabelOfEachPiece) {
  for (const char* piece : {"text", R"(button style="primary")", "dropdown", "textInput", R"(use template="ui/dialog")",
                            R"(use template="ui/price_button")"}) {
    // A piece may bring attributes of its own: the button entry becomes a tag with both its style
    // and the key.
    const auto found = Spawn(Format(R"(<{0} key="a.b"/>)", piece)).FindAllInChildren<I18NText>();
    ASSERT_EQ(found.size(), 1u) << piece;
    EXPECT_EQ(found[0]->key, "a.b");
    // The key must sit on the same node as the text it belongs to.
    EXPECT_TRUE(found[0]->node().Get<Text>());
  }
}

TEST_F(StylesTest, AStyledWidgetCanBeSubclassedAndChangedInside) {
  const Node& node = Spawn(R"(<button as="HoldButton" style="small primary" minWidth="500" interactable="false">
    <with id="label" text="Duck"/></button>)");
  StepFrames();
  // A HoldButton is also a Button, so a count of one shows that it replaces the usual button and
  // is not added beside it.
  ASSERT_EQ(node.FindAllInChildren<Button>().size(), 1u);
  ASSERT_TRUE(node.Get<HoldButton>());
  EXPECT_FALSE(node.Get<HoldButton>()->interactable());
  EXPECT_EQ(node.Find("label")->Get<Text>()->text(), "Duck");
  // The minimum width written on the tag holds on top of the two styles.
  EXPECT_EQ(node.size().x, 500);
}

}  // namespace
}  // namespace qf
