/*
 * Drives the story editor through its own buttons, dropdowns and dialogs, and checks what reaches
 * its controller and the disk. The fixture copies the story into a temporary content folder,
 * mounts it, starts the editor and steps two frames before a test taps anything. The current mode
 * of the context controller tells whether a dialog was accepted or stayed open. The first test
 * goes furthest: it saves an edited scene, hands the content to the pack program and plays the
 * saved file with the framework's player.
 */
#include "cranwork/tools/editor/story_editor.h"

#include <gmock/gmock.h>

#include "base/process.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/story/records.h"
#include "cranwork/story/story_events.h"
#include "cranwork/testing/dummy_services.h"
#include "cranwork/tools/editor/context.h"
#include "cranwork/tools/editor/editor_dialogs.h"
#include "cranwork/tools/editor/editor_views.h"
#include "cranwork/tools/editor/plot_point_editor.h"
#include "engine/render/canvas.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/filtered_text_input.h"
#include "engine/ui/slider.h"
#include "support/test_app.h"

namespace qf::cranwork {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

/// A copy of the content whose story may be changed: the story is copied, the rest is linked.
Path CopyOfContent(const Path& folder) {
  const Path content = folder / "content";
  fs::create_directories(content);
  for (const auto& entry : fs::directory_iterator(QUILLFENS_CONTENT_FOLDER)) {
    if (entry.path().filename() == "story") {
      fs::copy(entry.path(), content / "story", fs::copy_options::recursive);
    } else {
      // Writing through a link would reach the source content, so tests may change files in the
      // story alone. A relative target would be looked up from the folder of the link, so the
      // content folder has to be an absolute path.
      fs::create_symlink(entry.path(), content / entry.path().filename());
    }
  }
  return content;
}

class StoryEditorTest : public testing::Test {
 protected:
  StoryEditorTest() : content(CopyOfContent(test.folder.path())), story(content / "story") {
    test.MountContent();
    // Created here and not in the initialiser list, because the content has to be mounted first;
    // the optional stays empty until then.
    editor.emplace(test.app, story, ProgramFolder() / "../share/quillfens/tools");
    test.StepFrames(2);
  }

  // Throws with the path in its message, so a misspelt path ends the test there instead of passing
  // a null node on.
  Node& Find(std::string_view path) const {
    Node* found = test.scene().Find(path);
    if (!found) throw Error(std::string("no node ") + std::string(path));
    return *found;
  }
  void Tap(std::string_view path) { test.Tap(Find(path)); }
  // Selects by the text of an option, while the dropdown itself takes an index: choosing "b" among
  // "a" and "b" sets 1. When the text is missing, the ASSERT leaves just this helper and the
  // calling test goes on.
  void Choose(std::string_view dropdown, std::string_view option) {
    auto& choice = *Find(dropdown).Get<Dropdown>();
    const auto at = std::ranges::find(choice.options(), option);
    ASSERT_NE(at, choice.options().end()) << option;
    choice.SetValue(static_cast<int>(at - choice.options().begin()));
  }
  PlotPointEditor& edit() const { return editor->editor(); }
  /// The handle over the first actor whose record is a T.
  template <class T>
  ActorHandle& HandleOf() const {
    // Hidden handles are left out by the search, and a handle that has no actor is passed over
    // before its record is looked at.
    for (auto* each : Find("handles").FindAllInChildren<ActorHandle>(Search::Active)) {
      if (each->actor() && dynamic_cast<const T*>(each->actor()->data())) return *each;
    }
    throw Error("no handle");
  }
  ContextType context() const { return edit().node().Get<ContextController>()->currentContext(); }
  // The cast is to a reference, so a frame of another type throws std::bad_cast instead of giving
  // null.
  const PlotPointFrameData& frame(int index) const {
    return dynamic_cast<const PlotPointFrameData&>(edit().controller().frame(index));
  }

  // The order of these members matters: content is made inside the folder of test, and story is a
  // path within content. The editor comes last so that it is destroyed first, while the app it was
  // given still exists.
  TestApp test;
  Path content;
  Path story;
  std::optional<StoryEditor> editor;
};

TEST_F(StoryEditorTest, EditsASceneWhichThePackAcceptsAndThePlayerPlays) {
  EXPECT_EQ(context(), ContextType::NoSequence);
  Tap("sequenceButton");
  EXPECT_EQ(context(), ContextType::SequenceMenu);
  Tap("loadSequence");
  Choose("loadSequences", "lantern_walk");
  Tap("loadDialog/confirm");
  // All later steps need the scene to be open, so the test stops here if the dialog refused it.
  ASSERT_EQ(context(), ContextType::Edit);
  ASSERT_EQ(edit().controller().frameCount(), 3);

  // An actor is added in the middle of the view, and dragged by its handle.
  Tap("actorsButton");
  Tap("addText");
  ASSERT_EQ(frame(0)._textActorData.size(), 1u);
  EXPECT_EQ(frame(0)._textActorData.front()->_position, (Vec2{0, 0}));
  const ActorHandle* handle = nullptr;
  for (const auto* each : Find("handles").FindAllInChildren<ActorHandle>()) {
    // The loop keeps the last match instead of stopping at the first, which is the same thing
    // while the frame has a single text actor.
    if (dynamic_cast<const PlotPointTextActorData*>(each->actor()->data())) handle = each;
  }
  ASSERT_TRUE(handle);
  const Vec2 from = ScreenRect(handle->node()).center();
  test.Drag(from, from + Vec2{60, -30});
  const Vec2 moved = frame(0)._textActorData.front()->_position;
  // The drag was (60, -30) on the screen, but positions are in units of the scene, where the same
  // way is longer. The checks therefore use bounds and not exact numbers.
  EXPECT_GT(moved.x, 100);
  EXPECT_LT(moved.y, -50);

  Tap("actionsButton");
  Tap("addAction");
  Choose("actions", "Go to the next frame");
  Tap("actionDialog/confirm");
  // The action that the frame already had stays in front, and the new one is appended behind it.
  EXPECT_THAT(frame(0)._actionIds, ElementsAre("lantern_walk.wait", "editor.next_frame"));

  // The copy of the first frame comes second; then the last frame goes.
  Tap("framePanel/copyFrame");
  ASSERT_EQ(edit().controller().frameCount(), 4);
  for (const auto* view : Find("frameStrip").FindAllInChildren<FrameView>()) {
    // Indices count from 0, so 3 is the last of the four frames.
    if (view->index() == 3) test.Tap(view->node());
  }
  EXPECT_EQ(edit().controller().currentFrameIndex(), 3);
  Tap("framePanel/deleteFrame");
  ASSERT_EQ(edit().controller().frameCount(), 3);
  // Index 3 no longer exists after the deletion, so the selection has moved to the new last frame.
  EXPECT_EQ(edit().controller().currentFrameIndex(), 2);

  // Saved under its own id, where the copy takes the name of the frame after it.
  Tap("sequenceButton");
  Tap("saveSequence");
  // The dialog proposes the id of the loaded scene, so confirming it writes over the same file.
  EXPECT_EQ(Find("sequenceId").Get<FilteredTextInput>()->text(), "lantern_walk");
  Tap("saveDialog/confirm");
  EXPECT_EQ(context(), ContextType::Edit);

  // The content folder holds the edited story beside links to everything else, so the pack program
  // works on a complete content.
  RunProgram({QUILLFENS_PACK_PROGRAM, "--content", content.string(), "--output",
              (test.folder.path() / "packed").string(), "--work", (test.folder.path() / "work").string()},
             test.folder.path() / "pack.log");

  // The framework's own player plays it from its file.
  RecordRegistry types;
  AddStoryRecords(types);
  PlotPointAssets assets(test.app);
  const auto scene = FromJson<StorySceneFile>(Json::Parse(*ReadFile(story / "lantern_walk.json")),
                                              {.types = &types, .strict = true, .resolver = &assets});
  // The manager is built over these pools, and the provider, the player and the subscription below
  // share that one manager, so the count hears what this player sends.
  EventPools pools;
  AddStoryEvents(pools);
  EventManager events(pools);
  PlotPointDataProvider provider(events);
  // The sequence names its frames by id, so they have to be in the provider before the player is
  // given the sequence.
  for (const auto& record : scene.frames) provider.AddData(record);
  for (const auto& record : scene.actions) provider.AddData(record);
  ASSERT_EQ(scene.sequences.size(), 1u);
  EXPECT_THAT(scene.sequences.front()->_frameIds, ElementsAre("lantern_walk.00", "lantern_walk.01", "lantern_walk.02"));
  const auto& first =
      dynamic_cast<const PlotPointFrameData&>(*provider.GetData<IPlotPointFrameData>("lantern_walk.00"));
  const auto& copy = dynamic_cast<const PlotPointFrameData&>(*provider.GetData<IPlotPointFrameData>("lantern_walk.01"));
  // The scene began with three frames. The copy went in second and the last frame was deleted, so
  // the one that used to be second is now third, under the number 02.
  const auto& jetty =
      dynamic_cast<const PlotPointFrameData&>(*provider.GetData<IPlotPointFrameData>("lantern_walk.02"));
  EXPECT_EQ(first._textActorData.front()->_position, moved);
  EXPECT_EQ(copy._textActorData.size(), 1u);
  EXPECT_EQ(jetty._sceneryTemplate->name(), "jetty");

  // A clone of the editor's player is given this test's provider and events, so what it plays
  // comes from the saved file and not from what the editor holds in memory.
  auto& player = *Clone(Find("player"), test.scene()).Get<PlotPointController>();
  DummyVessaEventListener listener;
  player.Initialize(listener, provider, events);
  int ended = 0;
  const Subscription counting = events.Subscribe<PlotPointSequenceEndedEvent>([&] { ++ended; });
  player.SetSequence(scene.sequences.front(), 0);
  player.Play();
  // The wait, then the next frame on its own.
  for (int step = 0; step < 150; ++step) listener.SendUpdate();
  // Nothing has been clicked so far, so reaching the second frame shows that the added action
  // works after the wait.
  EXPECT_EQ(player.currentFrameIndex(), 1);
  player.HandleContinueButtonClick();
  player.HandleContinueButtonClick();
  player.HandleContinueButtonClick();
  player.HandleContinueButtonClick();
  EXPECT_EQ(player.currentFrameIndex(), 2);
  EXPECT_GE(ended, 1);
}

TEST_F(StoryEditorTest, ModesShowGreyAndHideWhatTheyName) {
  // Names joined by a bar combine into one value: 4098 is 4096 + 2, two bits for two names.
  EXPECT_EQ(FromJson<ContextType>(Json("Edit|ActorMenu")), static_cast<ContextType>(4098));
  const auto& editButtons = *Find("editButtons").Get<CanvasGroup>();
  // Modes act on a node in two ways. This group stays visible but is greyed to half its alpha and
  // takes no input, while the menu below is hidden altogether.
  EXPECT_FALSE(editButtons.interactable());
  EXPECT_EQ(editButtons.alpha(), 0.5f);
  EXPECT_FALSE(Find("sequenceMenu").activeSelf());
  Tap("sequenceButton");
  EXPECT_TRUE(Find("sequenceMenu").activeSelf());
  // Its own mode is current, so the toggle selects the default one.
  Tap("sequenceButton");
  EXPECT_EQ(context(), ContextType::NoSequence);
  EXPECT_FALSE(Find("sequenceMenu").activeSelf());

  Tap("sequenceButton");
  Tap("newSequence");
  EXPECT_EQ(context(), ContextType::Edit);
  EXPECT_TRUE(editButtons.interactable());
  // A new sequence starts without an id, yet its first frame already has one.
  EXPECT_EQ(edit().controller().sequence()->id(), "");
  EXPECT_EQ(edit().controller().sequence()->_frameIds.front().size(), 36u);
  // With no actor chosen, the layer dialog has nothing to change.
  edit().node().Get<ContextController>()->SelectContext(ContextType::EditLayerDialog);
  EXPECT_FALSE(Find("layerDialog/confirm").Get<Button>()->interactable());
}

TEST_F(StoryEditorTest, SavesAndDeletesOnlyItsOwnFilesInsideTheStory) {
  // Kept to compare with the file after the refused save, byte for byte.
  const std::string gameScene = *ReadFile(story / "stage_001_1_opening.json");
  Tap("sequenceButton");
  Tap("newSequence");
  Tap("sequenceButton");
  Tap("saveSequence");
  auto& id = *Find("sequenceId").Get<FilteredTextInput>();
  id.Focus();
  id.OnText("Stage_001_1 opening!");
  // The capital S, the space and the exclamation mark are dropped, while small letters, digits and
  // underscores stay.
  EXPECT_EQ(id.text(), "tage_001_1opening");
  // This id belongs to a scene of the game, which the editor must not overwrite.
  id.SetFilteredText("stage_001_1_opening");
  Tap("saveDialog/location");
  Tap("saveDialog/confirm");
  // A refused save leaves the dialog open with its warning shown, so the author can choose another
  // id.
  EXPECT_EQ(context(), ContextType::SaveSequenceDialog);
  EXPECT_TRUE(Find("saveDialog/warning").activeSelf());
  EXPECT_EQ(*ReadFile(story / "stage_001_1_opening.json"), gameScene);
  Tap("saveDialog/cancel");

  // Emptying a folder is for folders inside the story alone.
  const Path outside = test.folder.path() / "outside";
  fs::create_directories(outside);
  WriteFile(outside / "keep.txt", "kept");
  fs::create_directories(story / "old/inner");
  WriteFile(story / "old/stale.json", "{}");
  WriteFile(story / "old/inner/kept.json", "{}");
  // The link lies inside the story but leads out of it, so looking at the text of the path alone
  // would not be enough to refuse it.
  fs::create_directory_symlink(outside, story / "linked");
  // Refused are a folder elsewhere, the link to it, the story itself, a path that climbs out by
  // way of a subfolder, and the parent. DeleteFolder returns how many files it removed, so 0 means
  // that nothing was touched.
  for (const Path& refused : {outside, story / "linked", story, story / "old/../../outside", story / ".."}) {
    EXPECT_EQ(edit().DeleteFolder(refused), 0) << refused;
  }
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(story / "stage_001_1_opening.json"));
  // Just the file directly in the folder counts and goes; the one in the inner folder stays.
  EXPECT_EQ(edit().DeleteFolder(story / "old"), 1);
  EXPECT_FALSE(fs::exists(story / "old/stale.json"));
  EXPECT_TRUE(fs::exists(story / "old/inner/kept.json"));

  // Only the scenes of the framework's records are offered, and deleting the last one leaves nothing to confirm.
  Tap("sequenceButton");
  Tap("deleteSequence");
  EXPECT_THAT(Find("deleteSequences").Get<Dropdown>()->options(), ElementsAre("lantern_walk"));
  // Asked first: keeping it goes back to the dialog, deleting it deletes.
  Tap("deleteDialog/confirm");
  ASSERT_TRUE(Find("confirmation").isActive());
  Tap("confirmation/no");
  EXPECT_TRUE(fs::exists(story / "lantern_walk.json"));
  EXPECT_TRUE(Find("deleteDialog/box").isActive());
  Tap("deleteDialog/confirm");
  Tap("confirmation/yes");
  EXPECT_FALSE(Find("confirmation").isActive());
  EXPECT_FALSE(fs::exists(story / "lantern_walk.json"));
  EXPECT_TRUE(fs::exists(story / "stage_001_1_opening.json"));
  Tap("sequenceButton");
  Tap("deleteSequence");
  // The list is not left empty but shows a placeholder, which must not be taken for a scene; hence
  // the disabled button below.
  EXPECT_THAT(Find("deleteSequences").Get<Dropdown>()->options(), ElementsAre(DeleteSequenceDialog::NO_OPTIONS));
  EXPECT_FALSE(Find("deleteDialog/confirm").Get<Button>()->interactable());
}

TEST_F(StoryEditorTest, ShowsInTheWindowWhatItChoseAndWhatFailed) {
  // A scene whose sequence names a frame that no file has cannot be opened, and the dialog says why.
  auto broken = PlotPointSequenceData::Create();
  broken->SetId("broken");
  broken->AddFrame("broken.missing", 0);
  // The record goes straight into the editor's provider without a file, which is enough for the
  // dropdown to offer it.
  edit().dataProvider().AddData(std::shared_ptr<PlotPointSequenceData>(std::move(broken)));
  Tap("sequenceButton");
  Tap("loadSequence");
  // Checked before the attempt, so that the warning seen afterwards must come from the failed
  // load.
  EXPECT_FALSE(Find("loadDialog/loadWarning").activeSelf());
  Choose("loadSequences", "broken");
  Tap("loadDialog/confirm");
  EXPECT_EQ(context(), ContextType::LoadSequenceDialog);
  ASSERT_TRUE(Find("loadDialog/loadWarning").isActive());
  EXPECT_THAT(Find("loadDialog/loadWarning").Get<Text>()->text(), testing::HasSubstr("broken.missing"));
  // A failed load leaves no half-opened sequence behind, and the same dialog can then load a good
  // one.
  EXPECT_EQ(edit().controller().sequence(), nullptr);
  Choose("loadSequences", "lantern_walk");
  Tap("loadDialog/confirm");
  ASSERT_EQ(context(), ContextType::Edit);

  // A new scenery sorts again, and leaves the editor's own order as it was.
  const int order = edit().node().Get<Canvas>()->sortingOrder();
  edit().SwapScenery(frame(2)._sceneryTemplate);
  EXPECT_EQ(edit().node().Get<Canvas>()->sortingOrder(), order);

  // A text's words and size are changed from its handle, which shows it selected.
  Tap("actorsButton");
  Tap("addText");
  Tap("actorsButton");
  Tap("addBubble");
  // Out from over the text, which a new actor would cover.
  edit().ChangeActor(*HandleOf<PlotPointSpeechBubbleActorData>().actor(), [](PlotPointBaseActorData& data) {
    data._position = {0, 500};
  });
  ActorHandle& text = HandleOf<PlotPointTextActorData>();
  ActorHandle& bubble = HandleOf<PlotPointSpeechBubbleActorData>();
  EXPECT_FALSE(text.node().Find("selected")->activeSelf());
  // Selection is exclusive: choosing one handle takes the mark from the other, which is checked in
  // both directions.
  test.Tap(*bubble.node().Find("selectActor"));
  EXPECT_TRUE(bubble.node().Find("selected")->isActive());
  EXPECT_FALSE(text.node().Find("selected")->activeSelf());
  test.Tap(*text.node().Find("editText"));
  ASSERT_EQ(context(), ContextType::EditTextDialog);
  EXPECT_TRUE(text.node().Find("selected")->isActive());
  EXPECT_FALSE(bubble.node().Find("selected")->activeSelf());
  EXPECT_EQ(Find("textDialog/words").Get<TextInput>()->text(), "Text");
  EXPECT_TRUE(Find("textDialog/sizeRow").isActive());
  Find("textDialog/words").Get<TextInput>()->SetText("Lanterns!");
  Find("textDialog/size").Get<Slider>()->SetValue(64);
  EXPECT_EQ(Find("textDialog/sizeText").Get<Text>()->text(), "64");
  Tap("textDialog/confirm");
  EXPECT_EQ(context(), ContextType::Edit);
  ASSERT_EQ(frame(0)._textActorData.size(), 1u);
  EXPECT_EQ(frame(0)._textActorData.front()->_text, "Lanterns!");
  EXPECT_EQ(frame(0)._textActorData.front()->_fontSize, 64);
  // The width grows with the font size: 100 at size 14 becomes 100 * 64 / 14, about 457.14, at
  // size 64.
  EXPECT_NEAR(frame(0)._textActorData.front()->_dimensions.x, 100.0f * 64 / 14, 0.01f);
  // A bubble fits its words to its body, so it has no size to choose; its handle lies over that body.
  test.Tap(*HandleOf<PlotPointSpeechBubbleActorData>().node().Find("editText"));
  EXPECT_FALSE(Find("textDialog/sizeRow").activeSelf());
  Tap("textDialog/cancel");
  const ActorHandle& over = HandleOf<PlotPointSpeechBubbleActorData>();
  // The handle and the body are different nodes, so both are measured on the screen, with 2 units
  // of tolerance.
  const Rect body = ScreenRect(*over.actor()->node().Find("body"));
  const Rect handle = ScreenRect(over.node());
  EXPECT_NEAR(handle.center().x, body.center().x, 2);
  EXPECT_NEAR(handle.center().y, body.center().y, 2);
  EXPECT_NEAR(handle.size().y, body.size().y, 2);
}

}  // namespace
}  // namespace qf::cranwork
