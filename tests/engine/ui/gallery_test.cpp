/*
 * Opens a page of sample controls and works them with simulated taps, drags, keys and wheel turns,
 * then checks what they report and show. The fixture is itself a test app and steps frames once
 * the page is open, so that positions on the screen can be asked for from the start. Controls are
 * found by their path in the page, and subscriptions are handed to the fixture's lifetime.
 */
#include "support/gallery.h"

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_links.h"
#include "engine/ui/toggle.h"
#include "support/test_app.h"

namespace qf {
namespace {

class GalleryTest : public testing::Test, public TestApp {
 protected:
  // The members are initialised before this body runs, so the gallery is already open when the
  // frames are stepped.
  GalleryTest() { StepFrames(); }

  Node& At(std::string_view path) const { return *Handle(gallery.Find(path)); }
  Vec2 MiddleOf(std::string_view path) const { return ScreenRect(At(path)).center(); }

  template <class T>
  T& The(std::string_view path) const {
    return *Handle(At(path).Get<T>());
  }

  // It needs app and lifetime from the TestApp base, which is constructed before the members.
  Node& gallery = OpenGallery(app, lifetime);
  Input& input = app.input();
};

// The pictures are left beside the test program, to be looked at.
TEST_F(GalleryTest, EveryTextFitsAndEveryControlIsLargeEnoughAtEachShapeOfWindow) {
  // Waits a second for movement to end, then checks text, control sizes and layout work. Controls
  // that are not interactable are excused from the minimum of 96.
  const auto check = [&](const std::string& picture) {
    StepSeconds(1);
    for (const Text* text : gallery.FindAllInChildren<Text>()) EXPECT_FALSE(text->overflows()) << text->node().Path();
    for (const Control* control : gallery.FindAllInChildren<Control>()) {
      const Vec2 size = control->node().size();
      EXPECT_TRUE(!control->interactable() || std::min(size.x, size.y) >= 96) << control->node().Path();
    }
    // The count is taken before the picture is saved, so neither saving it nor the frames after it
    // may cause a layout.
    const auto laidOut = app.layoutCount();
    app.renderer().SavePng(ProgramFolder() / ("gallery-" + picture + ".png"));
    StepFrames();
    EXPECT_EQ(app.layoutCount(), laidOut);
  };
  check("kit");
  Tap(At("sort"));
  check("dropdown");
  // The list has to be closed first, since a tap elsewhere while it is open only closes it and
  // would not open the dialog.
  Tap(At("sort"));
  Tap(At("open"));
  check("dialog");
  Tap(At("gift/close"));
  app.renderer().SetWindowSize(450, 1050);
  check("tall");
  app.renderer().SetWindowSize(720, 960);
  check("wide");
}

TEST_F(GalleryTest, ButtonsAnswerUnlessLockedOrCovered) {
  // Three taps on collect count as 2: the one made while the dialog is open does not reach the
  // button.
  Tap(At("collect"));
  Tap(At("open"));
  Tap(At("collect"));
  Tap(At("claim"));
  Tap(At("collect"));
  EXPECT_EQ(The<Text>("glow/label").text(), "2");

  Button& locked = The<Button>("locked");
  int clicks = 0;
  lifetime += locked.onClick().Subscribe([&] { ++clicks; });
  Tap(locked.node());
  EXPECT_TRUE(locked.image()->grey());
  EXPECT_FALSE(input.TargetAt(MiddleOf("locked")).interactable);
  locked.SetInteractable(true);
  Tap(locked.node());
  EXPECT_FALSE(locked.image()->grey());
  // Only the tap after unlocking is counted.
  EXPECT_EQ(clicks, 1);
}

TEST_F(GalleryTest, TogglesAndSlidersFollowThePointer) {
  std::vector<bool> changes;
  lifetime += The<Toggle>("music").onValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
  Tap(At("music"));
  StepSeconds(0.5);
  // The toggle starts switched on, so a single tap reports a single change, to false.
  EXPECT_EQ(changes, std::vector{false});
  EXPECT_LT(MiddleOf("music/knob").x, MiddleOf("music").x);

  Slider& volume = The<Slider>("volume");
  // A tap on the middle of the slider sets it to half.
  Tap(volume.node());
  EXPECT_NEAR(volume.value(), 0.5, 0.001);
  Drag(MiddleOf("volume/knob"), {1000, 0});
  EXPECT_EQ(volume.value(), 1);
  EXPECT_EQ(volume.fill()->fillAmount(), 1);
  // NaN compares false with every number, so a plain range check can let it through; here it must
  // end as 0.
  volume.SetValue(std::nanf(""));
  EXPECT_EQ(volume.value(), 0);
}

TEST_F(GalleryTest, ADropdownTakesAChoiceOrClosesOnATapElsewhere) {
  Dropdown& sort = The<Dropdown>("sort");
  std::vector<int> choices;
  lifetime += sort.onValueChanged().Subscribe([&](int index) { choices.push_back(index); });
  Tap(sort.node());
  // The tap closes the list without a choice: collect does not count it, and the placeholder
  // stays.
  Tap(At("collect"));
  EXPECT_FALSE(sort.isOpen());
  EXPECT_TRUE(sort.placeholder()->isActive());
  EXPECT_EQ(The<Text>("glow/label").text(), "0");

  Tap(sort.node());
  Tap(At("sort/option2"));
  // The reported value is the index of the option, which matches the number in its node name.
  EXPECT_EQ(choices, std::vector{2});
  EXPECT_EQ(The<Text>("sort/caption").text(), "Name");
  EXPECT_FALSE(sort.isOpen() || sort.placeholder()->isActive());
}

TEST_F(GalleryTest, ATextFieldEditsWholeCharactersWithinItsLimit) {
  TextInput& name = The<TextInput>("name");
  // The field has not been tapped yet, so this text must not reach it.
  input.TypeText("ignored");
  Tap(name.node());
  input.TypeText("Fénn\n");
  // From the end of Fénn two steps left put the caret after é. Backspace removes the é with both
  // its bytes, Delete the n that follows, and ü typed between F and n makes Fün. The line break
  // typed before leaves no trace.
  for (const Key key : {Key::Left, Key::Left, Key::Backspace, Key::Delete}) input.PressKey(key);
  input.TypeText("ü");
  StepFrames();
  EXPECT_EQ(name.text(), "Fün");

  app.device().SetClipboard(std::string(40, 'W'));
  input.PressKey(Key::Paste);
  StepFrames(2);
  // The paste goes in at the caret, before the n. Of the 40 letters 27 fit: with F, ü and n they
  // make 30 characters.
  EXPECT_EQ(name.text(), "Fü" + std::string(27, 'W') + "n");
  // The long text must shift so that the caret stays within the field.
  EXPECT_TRUE(ScreenRect(name.node()).Contains(MiddleOf("name/caret")));

  // The first Back is taken by the field being edited; only the second is reported to the game.
  for (const bool reachesGame : {false, true}) {
    input.PressKey(Key::Back);
    StepFrames();
    EXPECT_EQ(input.backPressed(), reachesGame);
  }
}

TEST_F(GalleryTest, OnlyTheLinkOfATextAnswers) {
  std::string links;
  lifetime += The<TextLinks>("terms").onLink().Subscribe([&](const std::string& id) { links += id; });
  const Text& text = The<Text>("terms");
  for (const char* word : {"herons", "laws"}) {
    // The caret rectangle is in the text's own space, so it is transformed to the screen. Adding 1
    // aims between the first and second letter of the word. Only laws lies in the link, so the id
    // is collected once.
    Tap(ScreenTransform(text.node()).Apply(text.CaretRect(text.text().find(word) + 1).center()));
  }
  EXPECT_EQ(links, "terms");
}

TEST_F(GalleryTest, NestedListsEachTakeTheirOwnAxisAndGlide) {
  const ScrollView& list = The<ScrollView>("list");
  const ScrollView& shelf = The<ScrollView>("shelf");
  lifetime += The<Button>("bronze/buy").onClick().Subscribe([] { ADD_FAILURE() << "a drag is no click"; });

  // The movement is mostly sideways, 40 against 5, so the shelf takes it and the list around it
  // stays at its top, which is 1.
  Drag(MiddleOf("bronze/buy"), MiddleOf("bronze/buy") + Vec2{-40, 5});
  EXPECT_GT(shelf.horizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);

  // This drag also starts on the shelf, but it is mostly vertical and so moves the outer list.
  Drag(MiddleOf("shelf"), MiddleOf("shelf") + Vec2{5, 40});
  const float released = list.verticalNormalizedPosition();
  EXPECT_LT(released, 1);
  StepSeconds(3);
  // The list glides on after release, by more than a tenth of its range, and then stands exactly
  // still.
  EXPECT_LT(list.verticalNormalizedPosition(), released - 0.1f);
  EXPECT_EQ(list.velocity(), Vec2{});
}

TEST_F(GalleryTest, AListSpringsBackTurnsWithTheWheelAndFreezes) {
  ScrollView& list = The<ScrollView>("list");
  const Vec2 middle = MiddleOf("list");
  // Pulling down at the top takes the position beyond 1 for as long as the spring has not brought
  // it back.
  Drag(middle, middle - Vec2{0, 200});
  EXPECT_GT(list.verticalNormalizedPosition(), 1);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);

  // The pointer is over the shelf, but a vertical turn goes to the list, which stops at 0 without
  // passing it.
  input.Wheel(MiddleOf("shelf"), {0, -100});
  StepFrames();
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0);
  EXPECT_TRUE(ScreenRect(list.node()).Contains(MiddleOf("last")));

  list.SetVerticalNormalizedPosition(list.PositionCentering(At("first")).y);
  EXPECT_NEAR(MiddleOf("first").y, middle.y, 0.1);
  // A disabled list must ignore the drag and keep the row centred.
  list.SetEnabled(false);
  Drag(middle, middle + Vec2{0, 100});
  EXPECT_NEAR(MiddleOf("first").y, middle.y, 0.1);
}

TEST_F(GalleryTest, ATextFieldsFilterSeesEachTypedCharacterWhereItWouldGo) {
  TextInput& name = The<TextInput>("name");
  std::vector<std::size_t> offsets;
  name.SetCharacterFilter([&](std::string_view text, std::size_t offset, std::string_view character) {
    offsets.push_back(offset);
    return character != "x" && text.size() < 6;
  });
  // Text set by code skips the filter, which is why the x in it survives.
  name.SetText("ax");
  Tap(name.node());
  input.TypeText("bxé");
  app.device().SetClipboard("cxd");
  input.PressKey(Key::Paste);
  StepFrames();
  EXPECT_EQ(name.text(), "axbéc") << "x is refused, and so is what goes beyond six bytes";
  // The filter sees the text before insertion. b goes in at 2, x is refused at 3, é goes in at 3
  // and takes two bytes, c goes in at 5; then x and d are both refused at 6.
  EXPECT_EQ(offsets, (std::vector<std::size_t>{2, 3, 3, 5, 6, 6}));
}

}  // namespace
}  // namespace qf
