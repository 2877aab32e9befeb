/*
 * Checks where rows, columns and grids place their children, and how much layout work a change
 * causes. Most tests spawn markup, step frames so that the layout runs, and compare sizes; one
 * rebuilds an inactive tree directly instead. The app's running layout count shows whether
 * unchanged nodes are left alone.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "base/format.h"
#include "engine/render/text.h"
#include "engine/ui/child_order.h"
#include "support/test_app.h"

namespace qf {
namespace {

/// The root's size, then "left top width height" of each active child, from the root's top left.
std::string Boxes(const Node& root) {
  std::string boxes = Format("{0:0}x{1:0}", root.size().x, root.size().y);
  for (const Node* child : root.children()) {
    if (!child->activeSelf()) continue;
    const Rect rect = child->worldRect();
    // World y grows upwards, so the distance from the top is the root's upper edge minus the
    // child's.
    boxes += Format(", {0:0} {1:0} {2:0} {3:0}", rect.min.x - root.worldRect().min.x,
                    root.worldRect().max.y - rect.max.y, rect.size().x, rect.size().y);
  }
  return boxes;
}

TEST(Layout, PlacesChildren) {
  // In the first case the padding reads left, top, right, bottom: 1 + 20 + 10 + 30 + 3 = 64 wide
  // and 2 + 40 + 4 = 46 high. The lower child is centred across the row, at 2 + (40 - 20) / 2 =
  // 12, whatever its pivot. Where children grow, the 90 left beside a fixed 10 splits 1 to 2 into
  // 30 and 60. A minimum or maximum is kept first and the other child takes the rest: 70 leaves
  // 30, 20 leaves 80. In the last case the scroll view gets the remaining 70, not the 500 of its
  // content.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<row gap="10" padding="1 2 3 4"><node size="20 40"/><node size="30 20" pivot="0 1"/></row>)",
       "64x46, 1 2 20 40, 31 12 30 20"},
      {R"(<row size="100 20" justify="end" align="stretch" reverse="true"><node width="20"/><node size="10"/></row>)",
       "100x20, 80 0 20 20, 70 5 10 10"},
      {R"(<row width="100" justify="stretch"><node size="10"/><node size="10"/><node size="10"/></row>)",
       "100x10, 0 0 10 10, 45 0 10 10, 90 0 10 10"},
      {R"(<row size="100 0"><node width="10"/><node grow="1"/><node grow="2"/></row>)",
       "100x0, 0 0 10 0, 10 0 30 0, 40 0 60 0"},
      {R"(<row width="100"><node grow="1" minWidth="70"/><node grow="1"/></row>)", "100x0, 0 0 70 0, 70 0 30 0"},
      {R"(<row width="100"><node grow="1" maxWidth="20"/><node grow="1"/></row>)", "100x0, 0 0 20 0, 20 0 80 0"},
      {R"(<row width="100" justify="center"><node grow="1" maxWidth="20"/></row>)", "100x0, 40 0 20 0"},
      {R"(<row><node grow="1" minWidth="70"/><node grow="1"/></row>)", "140x0, 0 0 70 0, 70 0 70 0"},
      {R"(<column width="100"><node height="10"/><node size="20" alignSelf="right"/><node size="20" active="false"/>
          <node height="10" maxWidth="50"/></column>)",
       "100x40, 0 0 100 10, 80 10 20 20, 25 30 50 10"},
      {R"(<column><node anchor="fill"/><node size="40"/><node size="10" anchor="top-right"/></column>)",
       "40x40, 0 0 40 40, 0 0 40 40, 30 0 10 10"},
      {R"(<grid width="110" columns="2" gap="10"><node height="20"/><node/><node size="10"/></grid>)",
       "110x40, 0 0 50 20, 60 0 50 20, 20 30 10 10"},
      {R"(<grid width="100" cell="40 10" centerLastRow="true"><node/><node/><node/></grid>)",
       "100x20, 10 0 40 10, 50 0 40 10, 30 10 40 10"},
      {R"(<column width="50" maxHeight="100"><node height="30"/>
          <scrollView grow="1" content="#c"><node id="c" anchor="fill-top" height="500"/></scrollView></column>)",
       "50x100, 0 0 50 30, 0 30 50 70"},
  };
  for (const auto& [markup, boxes] : cases) {
    // Each case gets its own app, so nothing spawned for one can affect the next.
    TestApp t;
    const Node& root = t.Spawn(markup);
    t.StepFrames();
    EXPECT_EQ(Boxes(root), boxes) << markup;
  }
}

TEST(Layout, WrappedTextGrowsItsDialogAndShrinksItAgain) {
  TestApp t;
  const Node& dialog = t.Spawn(R"(<column width="400" padding="20">
    <row><node size="60 10"/><text id="body" text="Hi" grow="1"/></row></column>)");
  Text& body = *dialog.Find("body")->Get<Text>();
  t.StepFrames();
  const Vec2 small = dialog.size();

  body.SetText("The lanterns of the marsh are lit one at a time, and never in a hurry.");
  t.StepFrames();
  // 400 less 20 of padding on either side and the 60 of the fixed node leaves 300.
  EXPECT_FLOAT_EQ(body.node().size().x, 300);
  EXPECT_GT(body.lineCount(), 2);
  // The text must wrap and grow in height, not shrink its letters to fit.
  EXPECT_EQ(body.fittedFontSize(), body.fontSize());
  // The 40 is the padding above and below.
  EXPECT_FLOAT_EQ(dialog.size().y, body.PreferredHeight(300) + 40);

  body.SetText("Hi");
  t.StepFrames();
  // The short text must bring back the first size exactly, so nothing of the long one may linger
  // in the layout.
  EXPECT_EQ(dialog.size(), small);
}

TEST(Layout, RebuildsAtOnceWhileSwitchedOffAndClonesStayFlexible) {
  TestApp t;
  Node& list = t.Spawn(R"(<column active="false"><row id="item"><text text="Moth"/></row></column>)");
  // No frame is stepped here: the call itself must measure the tree, although the list is
  // inactive.
  RebuildLayout(list);
  const Vec2 one = list.size();
  EXPECT_GT(one.x, 0);

  // The clone is taken after the row was measured. It must still adapt to its longer text instead
  // of keeping the measured width; two rows also make the list twice as high.
  Clone(*list.Find("item"), list).FindInChildren<Text>()->SetText("Moth post office");
  RebuildLayout(list);
  EXPECT_GT(list.size().x, one.x * 2);
  EXPECT_FLOAT_EQ(list.size().y, one.y * 2);
}

TEST(Layout, LooksOnlyAtWhatChanged) {
  TestApp t;
  Node& list = t.Spawn(R"(<column width="500"><row id="item"><text text="0"/><text text="glow"/></row></column>)");
  // With the original this makes 51 rows, so a layout of the whole list would stand out in the
  // count.
  for (int i = 0; i < 50; ++i) Clone(*list.Find("item"), list);
  t.StepFrames();
  // Counts the layouts done while stepping once, which leaves out whatever happened before the
  // call.
  const auto countOfFrame = [&] {
    const auto before = t.app.layoutCount();
    t.StepFrames();
    return t.app.layoutCount() - before;
  };
  EXPECT_EQ(countOfFrame(), 0);

  // Moving and scaling the list do not change its size or that of its children, so no layout is
  // due.
  list.SetPosition({10, 10});
  list.SetScale(2);
  EXPECT_EQ(countOfFrame(), 0);

  list.FindInChildren<Text>()->SetText("1,000");
  EXPECT_EQ(countOfFrame(), 5) << "the text and its four ancestors";

  const float height = list.size().y;
  list.children().back()->Destroy();
  t.StepFrames();
  EXPECT_LT(list.size().y, height);
  // The removal is settled by the step before; after that the list must be idle again.
  EXPECT_EQ(countOfFrame(), 0);
}

// A list that sorts its rows: the column shows them in the new order, and rows that tie keep theirs.
TEST(Layout, ChildOrderSortsTheRowsItIsGiven) {
  TestApp t;
  Node& list = t.Spawn(R"(<column><ChildOrder/><text id="c" text="3" height="10"/><text id="a" text="1" height="10"/>
    <text id="b" text="2" height="10"/><text id="b2" text="2" height="10"/></column>)");
  const auto names = [&] {
    std::string order;
    for (const Node* child : list.children()) order += child->name() + " ";
    return order;
  };
  const auto byText = [](const Node& a, const Node& b) { return a.Get<Text>()->text() < b.Get<Text>()->text(); };
  // Sort tells whether it moved anything. The order of the children changes at once, while their
  // positions follow only after the frames stepped below.
  EXPECT_TRUE(list.Get<ChildOrder>()->Sort(byText));
  EXPECT_EQ(names(), "a b b2 c ");
  EXPECT_FALSE(list.Get<ChildOrder>()->Sort(byText)) << "nothing is out of place";
  t.StepFrames();
  EXPECT_GT(list.Find("a")->worldRect().min.y, list.Find("c")->worldRect().min.y) << "the first row is on top";
}

}  // namespace
}  // namespace qf
