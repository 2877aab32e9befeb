/*
 * Drives the memento room through taps, drags and the back key, and checks what can be replayed
 * and how a replay ends. The fixture leaves the game in its second stage with the room open, so
 * the first stage's memento can be watched and the second's cannot. Tests that need odd scenes add
 * a stage record to the static data, which ties a sequence to a stage, and then ask the controller
 * to play that stage. Most end by checking that the room is back and no replay is on.
 */
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/story/memento_controller.h"
#include "game/story/scene_files.h"
#include "game/story/story_data.h"
#include "game/story/ui_memento_screen.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// In the memento room, with the first stage passed.
class Mementos : public TestTown {
 protected:
  // The stage is advanced on the content itself, without playing for it. The restart then makes
  // the game come up with the second stage as the current one.
  void SetUp() override {
    game.Start();
    game.Resolve<cranwork::Content>().AdvanceStage();
    game.Restart();
    game.Start();
    Tap("mementosTab");
  }

  bool CanTap(std::string_view path) { return At(path).Get<Button>()->IsInteractable(); }
  bool replaying() { return game.Resolve<MementoController>().IsPlaying(); }

  // Passes the title card as well as checking it, so the scene is running afterwards. A failed
  // ASSERT leaves this helper but not the test that called it.
  void ExpectScene(int number) {
    Wait(1.5);
    ASSERT_TRUE(Shows("titleCard"));
    EXPECT_EQ(TextAt("titleCard/sceneTitle"), Format("Scene {0}", number));
    Tap("beginScene");
  }

  // The dump is compared whole, so a screen left open over the room fails this too.
  void ExpectTheRoom() {
    Wait(1.5);
    EXPECT_FALSE(replaying());
    EXPECT_FALSE(Shows("titleCard"));
    EXPECT_EQ(game.State()["screens"].Dump(), R"(["UIMementoScreen"])");
  }
};

TEST_F(Mementos, OnlyPassedStagesCanBeWatchedAndTheArrowsWrap) {
  EXPECT_THAT(TextAt("attic/progress/label"), testing::StartsWith("1 of "));
  // The current stage, which has been reached but not passed.
  Tap("stage_002");
  EXPECT_TRUE(Shows("attic/locked"));
  EXPECT_FALSE(CanTap("attic/watch"));
  EXPECT_FALSE(Shows("attic/watch")) << "a locked memento offers nothing to tap";
  EXPECT_FALSE(Shows("shortcuts"));
  // From the second memento, previous leads to the first, which is open. Previous again wraps
  // round to a locked one, and next wraps back to the first.
  Tap("attic/details/previousMemento");
  EXPECT_TRUE(CanTap("attic/watch"));
  Tap("attic/details/previousMemento");
  EXPECT_FALSE(CanTap("attic/watch"));
  Tap("attic/details/nextMemento");
  EXPECT_TRUE(CanTap("attic/watch"));

  Tap("attic/details/closeDetails");
  Tap("attic/nextRoom");
  EXPECT_TRUE(Says("The Attic 2/2"));
  EXPECT_FALSE(CanTap("attic/nextRoom"));
  game.Run("back");
  Wait();
  EXPECT_EQ(game.Resolve<UIMenuButtons>().LastScreenSelected(), MenuTab::HOME);
}

TEST_F(Mementos, ARoomWithoutAMementoToShowIsLeftOut) {
  // The parlour's back room holds stages that the game does not have.
  EXPECT_EQ(TextAt("parlour/ribbon/title"), "The Parlour");
  EXPECT_THAT(TextAt("parlour/progress/label"), testing::EndsWith(" of 2 kept"));
  EXPECT_FALSE(Shows("parlourBack"));
  EXPECT_FALSE(CanTap("parlour/nextRoom"));
  EXPECT_FALSE(Says("0 of 0 kept"));
}

TEST_F(Mementos, OnlyALongSwipeTurnsThePage) {
  // With the drag starting at y 500, an end at 460 moves 40 and is too short. An end at 700 on
  // page 0 has no page before it. The first 300 leads to page 1, the second finds no page after
  // it, and 700 leads back to 0.
  for (const auto& [toY, page] : {std::pair{460, 0}, {700, 0}, {300, 1}, {300, 1}, {700, 0}}) {
    game.Run(Format("drag 270 500 270 {0}", toY));
    Wait(1);
    EXPECT_EQ(game.Find<UIMementoScreen>()->CurrentRoomIndex(), page) << toY;
    // The index may change before the page arrives, so its centre must also meet that of the
    // viewport.
    EXPECT_NEAR(At(page == 0 ? "attic" : "parlour").worldRect().center().y, At("pages").worldRect().center().y, 1);
  }
  Tap("toParlour");
  EXPECT_EQ(game.Find<UIMementoScreen>()->CurrentRoomIndex(), 1);
}

TEST_F(Mementos, TheBarAndTheBackKeySteerAReplay) {
  Tap("stage_001");
  Tap("attic/details/watch");
  ExpectScene(1);
  // The scene's own "Tap to continue" stands clear above the bar.
  EXPECT_GT(ScreenRect(At("continueStory/tapHint")).min.y, ScreenRect(At("playback/footer")).max.y);
  // Scene 1 has none before it to go back to.
  EXPECT_FALSE(CanTap("playback/previous"));
  EXPECT_EQ(At("playback/previous").Get<Button>()->image()->color(), MementoController::DisabledColor);
  Tap("next");
  ExpectScene(2);
  Tap("previous");
  ExpectScene(1);
  Tap("playback/exit");
  ExpectTheRoom();

  // Whichever scene ends takes the bar with it.
  Tap("attic/details/watch");
  ExpectScene(1);
  ASSERT_TRUE(Shows("playback"));
  // The sequence sent has no id and is not the one being replayed.
  game.Resolve<cranwork::IEventManager>().Send<cranwork::PlotPointSequenceEndedEvent>(
      std::make_shared<cranwork::PlotPointSequenceData>());
  EXPECT_FALSE(At("playback").activeSelf());
  // Called directly, since the exit button went away with the bar.
  game.Resolve<MementoController>().HandleExitButton();
  ExpectTheRoom();

  Tap("attic/details/watch");
  Wait(1);
  // The title card has not been tapped here, so the back key must end a replay that is still
  // waiting on it.
  game.Run("back");
  ExpectTheRoom();
}

TEST_F(Mementos, AStageWithoutSceneFilesIsRefusedAndLeavesNoReplayOn) {
  const auto lost = std::make_shared<OrvikPlotPointStageData>();
  lost->_id = "lost";
  lost->_plotPointSequenceId = "stage_009_1_opening";
  lost->_associatedStageId = "stage_009";
  lost->_playOnMemento = true;
  game.Resolve<cranwork::IStaticDataManager>().AddDataCollection(std::vector{lost});
  auto& replays = game.Resolve<MementoController>();
  // Stage_009 has a record whose scene cannot be found, while stage_010 is given no record at all.
  // Both must be turned down before the replay counts as playing.
  EXPECT_FALSE(replays.PlayMemento("stage_009"));
  EXPECT_FALSE(replays.PlayMemento("stage_010"));
  EXPECT_FALSE(replays.IsPlaying());
}

TEST_F(Mementos, AReplayOfOneSceneOfOneFrameEndsWithIt) {
  const auto brief = std::make_shared<OrvikPlotPointStageData>();
  brief->_id = "brief";
  // Borrows a scene that the game has, so the replay consists of that one scene.
  brief->_plotPointSequenceId = "new_stage_available";
  brief->_associatedStageId = "stage_009";
  brief->_playOnMemento = true;
  game.Resolve<cranwork::IStaticDataManager>().AddDataCollection(std::vector{brief});
  ASSERT_TRUE(game.Resolve<MementoController>().PlayMemento("stage_009"));
  ExpectScene(1);
  Tap("continueStory");
  ExpectTheRoom();
  // The title card asks for the stage's description, and there is none for stage_009.
  EXPECT_TRUE(game.log.TakeMissingTexts({"stage.stage_009.description"}));
}

TEST_F(Mementos, ASceneThatCannotBeShownEndsTheReplay) {
  const auto broken = std::make_shared<cranwork::PlotPointSequenceData>();
  broken->_id = "new_stage_available";
  broken->_frameIds = {"nowhere"};
  // Added under the id of an existing scene, this record is the one that the replay then gets.
  game.Resolve<OrvikPlotPointDataProvider>().AddData(broken);
  const auto record = std::make_shared<OrvikPlotPointStageData>();
  record->_id = "broken";
  record->_plotPointSequenceId = broken->_id;
  record->_associatedStageId = "stage_009";
  record->_playOnMemento = true;
  game.Resolve<cranwork::IStaticDataManager>().AddDataCollection(std::vector{record});
  ASSERT_TRUE(game.Resolve<MementoController>().PlayMemento("stage_009"));
  Wait(1.5);
  EXPECT_FALSE(replaying());
  // The exchange empties the log while reading it.
  EXPECT_THAT(std::exchange(game.log.errors, {}),
              testing::Contains(testing::HasSubstr("IPlotPointFrameData with ID nowhere could not be found.")));
}

TEST_F(Mementos, AWholeReplayChangesNoCurrencyAndNoStage) {
  const Json before = game.State();
  Tap("stage_001");
  Tap("attic/details/watch");
  // The limit of 100 taps keeps a replay that never ends from hanging the test; the check of the
  // room then fails instead.
  for (int taps = 0; taps < 100 && replaying(); ++taps) {
    game.Run("tap 270 480");
    Wait(1);
  }
  ExpectTheRoom();
  EXPECT_EQ(game.State()["currencies"].Dump(), before["currencies"].Dump());
  EXPECT_EQ(game.State()["stage"], "stage_002");
}

}  // namespace
}  // namespace qf::game
