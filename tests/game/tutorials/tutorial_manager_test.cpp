/*
 * Drives the tutorial queue with two small lesson kinds whose start and end the test controls.
 * Meet fires a Cue, the condition with that id is met, and the lesson, once its turn comes, hands
 * its finish callback to the fixture through LessonStarted. Starts and ends are gathered in one
 * list, so a test can check their order across lessons. The lessons are added while the game
 * loads, so runsAllowed must be changed before Start. Calling Start again within a test relaunches
 * the game on what it saved.
 */
#include "game/tutorials/tutorial_manager.h"

#include <filesystem>

#include "base/files.h"
#include "base/json.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/activation_condition.h"
#include "engine/inject/signal_bus.h"
#include "game/model/game_host.h"
#include "game/model/game_signals.h"
#include "game/tutorials/tutorial.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Cue {
  std::string id;
};

/// Met by a `Cue` with its id.
struct CueConditionData final : cranwork::IPlotPointActivationConditionData {
  // Not owned, and dereferenced by Watch without a check, so AddLessons sets it before handing the
  // condition over.
  SignalBus* signals = nullptr;
  // Mutable because Watch is const yet has to keep its subscription.
  mutable Subscription listening;

  void Watch(cranwork::PlotPointActivationCondition& condition) const override {
    listening = signals->Subscribe<Cue>([this, &condition](const Cue& cue) {
      if (cue.id == _id) condition.Met();
    });
  }
};

struct LessonStarted {
  std::string id;
  std::function<void()> finish;
};

struct LessonData final : TutorialData {};

// Adds no fields; the separate type is what ties the data to LongLesson instead of Lesson.
struct LongLessonData final : TutorialData {};

/// Counts itself done halfway, as the lesson of automation by a card does once the trunk is bought; its later steps
/// go on and end with the same callback.
class LongLesson final : public Tutorial<LongLessonData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override {
    app().signalBus().Fire(
        LessonStarted{data().id(), [this, finishCallback] {
                        // Fired before the run is counted, because counting lets the next lesson
                        // start at once. In the other order this signal would come last and
                        // overwrite the next lesson's callback in the fixture's finish.
                        app().signalBus().Fire(LessonStarted{data().id() + " later", finishCallback});
                        CountRunNow();
                      }});
  }
};

class Lesson final : public Tutorial<LessonData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override {
    // Nothing else happens here, so the lesson stays the running one until the test calls the
    // callback.
    app().signalBus().Fire(LessonStarted{data().id(), finishCallback});
  }
};

class Tutorials : public TestTown {
 protected:
  void Start() {
    game.Launch();
    game.app().container().Resolve<TutorialKinds>().Add<Lesson, LongLesson>();
    SignalBus& signals = game.app().signalBus();
    bool isTownBuilt = false;
    // Declared after the flag it writes to, so it is destroyed first when Start returns.
    const Subscription built = signals.Subscribe<OnCreateWorldCompletedSignal>([&] { isTownBuilt = true; });
    lifetime += signals.Subscribe<OnMainInitializingSignal>([this](const auto& step) {
      if (step.operation == "LoadGameData" && step.action == step.END_ACTION_EVENT_NAME) AddLessons();
    });
    // Has to arrive before LoadGameData ends, since AddLessons dereferences the pointer. A second
    // Start replaces it with the new container.
    lifetime += signals.Subscribe<OnFrameworkBoundSignal>([this](const auto& bound) { framework = &bound.container; });
    lifetime += signals.Subscribe<LessonStarted>([this](const LessonStarted& lesson) {
      heard.push_back("start " + lesson.id);
      finish = lesson.finish;
    });
    lifetime += signals.Subscribe<OnTutorialStepSignal>([this](const OnTutorialStepSignal& step) {
      // The game's own lessons end as they begin here.
      if (!step.currentTutorialId.starts_with("tutorial_")) heard.push_back("end " + step.currentTutorialId);
    });
    game.Start();
    Wait();
    if (!isTownBuilt) signals.Fire<OnCreateWorldCompletedSignal>();
  }

  void AddLessons() {
    std::vector<std::shared_ptr<cranwork::IStaticData>> lessons;
    for (const auto& [id, amount] : runsAllowed) {
      // The cast gives both branches of the conditional a common type.
      const std::shared_ptr<TutorialData> lesson =
          id.starts_with("long") ? std::shared_ptr<TutorialData>(std::make_shared<LongLessonData>())
                                 : std::make_shared<LessonData>();
      lesson->_id = lesson->_activationConditionId = id;
      lesson->_amount = amount;
      lessons.push_back(lesson);
      if (id == "orphan") continue;
      const auto condition = std::make_shared<CueConditionData>();
      condition->_id = id;
      condition->signals = &game.app().signalBus();
      framework->Resolve<cranwork::PlotPointDataProvider>().AddData(condition);
    }
    framework->Resolve<cranwork::IStaticDataManager>().AddDataCollection(lessons);
  }

  void Meet(std::string id) { game.app().signalBus().Fire(Cue{std::move(id)}); }
  // The callback is taken out before it is called, because ending one lesson may start the next,
  // which stores its own callback here during the call.
  void Finish() { std::exchange(finish, nullptr)(); }
  // Empties the list, so each check sees what happened since the one before.
  std::vector<std::string> Heard() { return std::exchange(heard, {}); }
  ITutorialManager& manager() { return game.Resolve<ITutorialManager>(); }

  std::map<std::string, int> runsAllowed{{"never", 0}, {"once", 1}, {"twice", 2}};
  cranwork::DependencyContainer* framework = nullptr;
  std::vector<std::string> heard;
  std::function<void()> finish;
  // Declared last, so it is destroyed before the fields that its handlers write to.
  Lifetime lifetime;
};

TEST_F(Tutorials, RunInTurnAndOnlyAsOftenAsAllowed) {
  Start();
  // "never" is allowed 0 runs and stays silent. The second "twice" comes while the first is
  // running and is not queued again: after "once" ends, nothing is active.
  for (const char* id : {"never", "twice", "once", "twice"}) Meet(id);
  EXPECT_THAT(Heard(), ElementsAre("start twice"));
  EXPECT_FALSE(screens().AllowHideUsingEscape());

  // A copy, since the first call starts "once" and replaces finish. The second call must not end
  // "once".
  const auto firstFinish = finish;
  firstFinish();
  firstFinish();
  EXPECT_THAT(Heard(), ElementsAre("end twice", "start once"));
  EXPECT_EQ(manager().GetTutorial("twice")->amount(), 1);
  Finish();
  EXPECT_FALSE(manager().HasActiveTutorial());
  EXPECT_TRUE(screens().AllowHideUsingEscape());

  Meet("once");
  Meet("twice");
  Finish();
  Meet("twice");
  EXPECT_THAT(Heard(), ElementsAre("end once", "start twice", "end twice"));
  // The map adds lessons in id order, so "never" is the first of its kind, ahead of "once" and
  // "twice".
  EXPECT_EQ(manager().GetTutorialOfKind("Lesson")->tutorialId(), "never");
}

TEST_F(Tutorials, WhatWasPendingComesBackOldestFirst) {
  Start();
  Meet("twice");
  // Sets the two meetings apart in time. By id "once" would come first, so "twice" leading after
  // the relaunch shows that age decides.
  Wait();
  Meet("once");
  heard.clear();

  Start();
  EXPECT_THAT(Heard(), ElementsAre("start twice"));
  EXPECT_EQ(manager().GetCurrentTutorial()->tutorialId(), "twice");
  Finish();
  Finish();
  heard.clear();

  Start();
  // Its single allowed run was used before the relaunch, so the count must have been saved.
  Meet("once");
  EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(Tutorials, ARunThatEndsAtOnceLeavesTheBackKeyAlive) {
  Start();
  // The removal happens inside the start. If the back key were locked after this callback
  // returned, nothing would unlock it.
  manager().AddTutorial("brief", [&] { manager().RemoveTutorial("brief"); });
  EXPECT_THAT(Heard(), ElementsAre("end brief"));
  EXPECT_TRUE(screens().AllowHideUsingEscape());
}

TEST_F(Tutorials, TheEndOfOneNotQueuedLeavesTheRunningOneAlone) {
  Start();
  Meet("once");
  EXPECT_THAT(Heard(), ElementsAre("start once"));
  manager().RemoveTutorial("twice");
  EXPECT_THAT(Heard(), IsEmpty());
  EXPECT_TRUE(manager().IsActive("once"));
  EXPECT_FALSE(screens().AllowHideUsingEscape());
}

// The end of the teaching is counted at the lesson that the main game's stages hold last.
TEST_F(Tutorials, TheLastLessonOfTheGameIsTheLastOfTheMainGame) {
  std::string last;
  std::vector<Path> stages;
  for (const auto& entry :
       std::filesystem::directory_iterator(Path(QUILLFENS_CONTENT_FOLDER) / "data/main_game/stages"))
    stages.push_back(entry.path());
  // Directory order is unspecified, so this relies on the file names sorting in stage order. Each
  // later lesson record overwrites last, which leaves the final one.
  std::ranges::sort(stages);
  for (const Path& stage : stages) {
    const auto records = Json::TryParse(ReadFile(stage).value_or(""));
    ASSERT_TRUE(records) << stage;
    for (const Json& record : records->AsArray()) {
      const Json* type = record.isObject() ? record.Find("$type") : nullptr;
      if (type && type->AsString().ends_with("TutorialData")) last = record["_id"].AsString();
    }
  }
  Start();
  std::string named;
  lifetime += game.app().signalBus().Subscribe<OnTutorialStepSignal>(
      [&](const OnTutorialStepSignal& step) { named = step.lastTutorialOfTheGame; });
  manager().AddTutorial("brief", [&] { manager().RemoveTutorial("brief"); });
  // Keeps two empty names from passing as a match.
  EXPECT_FALSE(last.empty());
  EXPECT_EQ(named, last);
}

TEST_F(Tutorials, OneQueuedByTheEndOfAnotherStartsOnce) {
  Start();
  // Meets "twice" while the end of "once" is still being handled, when a queue could start it both
  // from here and from its own advance.
  lifetime += game.app().signalBus().Subscribe<OnTutorialStepSignal>([&] { Meet("twice"); });
  Meet("once");
  Finish();
  EXPECT_THAT(Heard(), ElementsAre("start once", "end once", "start twice"));
}

TEST_F(Tutorials, ALessonCountedHalfwayGoesOnAndCountsOnce) {
  // Two runs are allowed so that a run counted twice would show as 2 instead of stopping at the
  // limit.
  runsAllowed["long"] = 2;
  Start();
  std::function<void()> endOfLong;
  // Kept apart from finish, which "once" overwrites as soon as the long lesson is counted.
  lifetime += game.app().signalBus().Subscribe<LessonStarted>([&](const LessonStarted& lesson) {
    if (lesson.id == "long later") endOfLong = lesson.finish;
  });
  Meet("long");
  Meet("once");
  Finish();
  // Counted: the next lesson has its turn while the later steps of the first are shown.
  EXPECT_THAT(Heard(), ElementsAre("start long", "start long later", "end long", "start once"));
  EXPECT_EQ(manager().GetTutorial("long")->amount(), 1);
  Finish();
  EXPECT_THAT(Heard(), ElementsAre("end once"));

  // Locked by hand, so the last check passes only if the end of the later steps unlocks the key
  // itself. The second call must add no run and no end signal.
  screens().SetAllowHideUsingEscape(false);
  endOfLong();
  endOfLong();
  EXPECT_THAT(Heard(), IsEmpty());
  EXPECT_EQ(manager().GetTutorial("long")->amount(), 1);
  EXPECT_TRUE(screens().AllowHideUsingEscape());
}

TEST_F(Tutorials, TheQueueEndsWithItsContent) {
  Start();
  // Never removed, so it would still be active if the queue outlived the scene change.
  manager().AddTutorial("local", [] {});
  game.app().scenes().Load(kInitScene);
  game.Start();
  EXPECT_FALSE(manager().HasActiveTutorial());
}

TEST_F(Tutorials, AnUnknownConditionIsLoggedAndTheGameStarts) {
  runsAllowed["orphan"] = 1;
  Start();
  // Takes the expected error out of the log while checking that it was the only one.
  EXPECT_THAT(std::exchange(game.log.errors, {}), ElementsAre(HasSubstr("with ID orphan could not be found")));
  EXPECT_EQ(game.State()["scene"], "Game");
}

}  // namespace
}  // namespace qf::game
