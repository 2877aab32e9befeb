/*
 * Runs tutorials from a met condition to a saved count. TutorialKinds makes a tutorial from its
 * record and starts the watch on its condition; once met, the tutorial is marked pending, saved
 * and queued with the manager, which calls back into ActiveTutorial. StartRun then hands
 * TutorialAction a finish callback that ends the run and counts it. Two lifetimes keep late
 * callbacks out: `m_run` covers the taps and waits of one run, `_lifetime` the subscription and
 * the queue entry.
 */
#include "game/tutorials/tutorial.h"

#include <algorithm>

#include "base/files.h"
#include "base/log.h"
#include "base/type_name.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/activation_condition.h"
#include "engine/application.h"
#include "engine/motion/ease.h"
#include "engine/motion/tween.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/services/routiner.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/pardel_camera.h"

namespace qf::game {
namespace {

/// Tutorials are made as the stage begins, before the scene's container hands out the framework's services.
template <class Service>
Service& FromFramework(Container& scene) {
  return scene.Resolve<cranwork::DependencyContainer>().Resolve<Service>();
}

}  // namespace

// `pending` is shared by the finish callback and `m_countRun`, so whichever comes first counts the
// run and the other finds it empty. If CountRunNow takes the saved amount from 0 to 1, the finish
// at the end leaves it at 1.
void TutorialSteps::StartRun(FinishCallback onFinished) {
  AbandonRun();
  auto pending = std::make_shared<FinishCallback>(std::move(onFinished));
  m_countRun = [pending] {
    // The exchange empties `pending` before the call, so a call made from inside onFinished cannot
    // count twice.
    if (*pending) std::exchange(*pending, nullptr)();
  };
  TutorialAction(m_run.Guard([this, pending, countRun = m_countRun] {
    AbandonRun();
    if (*pending) return countRun();
    // Counted earlier: nobody else frees the back key that the steps since have held.
    if (!m_tutorialManager->HasActiveTutorial()) m_screens->SetAllowHideUsingEscape(true);
  }));
}

// Does nothing before the first run, or when the latest one has been counted.
void TutorialSteps::CountRunNow() {
  if (m_countRun) m_countRun();
}

void TutorialSteps::PointAt(Button* button, std::function<void()> next, const FinishCallback& finish, Node* container,
                            ScrollView* scrollRect, bool isLeft) {
  if (!button) return finish();
  // `next` is guarded here, while `finish` already carries the guard that StartRun gave it.
  m_tutorialPointer->SetObjButton(*button, m_run.Guard(std::move(next)), container, isLeft, scrollRect, finish);
}

void TutorialSteps::ScrollToCenter(ScrollView& list, const Node& target) {
  constexpr float kSeconds = 0.33f;
  // A node near either end cannot be centred, and its position would fall outside the list: 1.2
  // becomes 1, the top, and -0.1 becomes 0, the bottom.
  const float position = std::clamp(list.PositionCentering(target).y, 0.0f, 1.0f);
  list.app()
      .tweens()
      .Between(list.lifetime(), 1.0f, position, kSeconds,
               [list = Handle<ScrollView>(&list)](float at) {
                 if (list) list->SetVerticalNormalizedPosition(at);
               })
      .SetEase(Ease::InOutSine);
}

void TutorialSteps::PlayPlotPoint(const std::string& plotPointId) {
  if (!m_plotPointDataProvider || !m_plotPointDataProvider->Has(plotPointId)) return;
  m_plotPointManager->QueueSequence(m_plotPointDataProvider->GetData<cranwork::PlotPointSequenceData>(plotPointId));
}

// Step 7 after the prefix "intro_" gives "intro_07", and step 12 gives "intro_12".
void TutorialSteps::PlayPlotPointStep(std::string_view prefix, int step) {
  std::string id(prefix);
  if (step < 10) id += '0';
  PlayPlotPoint(id + std::to_string(step));
}

void TutorialSteps::MoveCameraTo(const Node& node) { m_pardelCamera->MoveToObject(node, 0, 1); }

void TutorialSteps::Later(Wait wait, std::function<void()> action) {
  m_routiner->DoRoutine(After(std::move(wait), m_run.Guard(std::move(action))));
}

void TutorialSteps::AfterScreensClose(std::function<bool()> closed, std::function<void()> action) {
  // Each frame: a lesson that does not go through the queue, such as the first costume's, may take the key meanwhile.
  Later(Until([this, run = m_run.watch(), closed = std::move(closed)] {
          // The run is tested first, so that once it has ended the polling stops without calling
          // `closed` or touching the back key. The guard in Later then drops the action.
          if (!run.alive() || closed()) return true;
          m_screens->SetAllowHideUsingEscape(true);
          return false;
        }),
        [this, action = std::move(action)] {
          m_screens->SetAllowHideUsingEscape(false);
          action();
        });
}

bool TutorialSteps::AnyScreenShown() const { return m_screens->AnyScreenShown(); }

// The id is read from `data` before the move. The saved record is built from `*m_tutorialData`, so
// that member must stay declared ahead of `m_tutorialSavedData`.
BaseTutorial::BaseTutorial(Container& scene, std::shared_ptr<const TutorialData> data)
    : TutorialSteps(scene),
      EntityController(data->id()),
      m_tutorialData(std::move(data)),
      m_tutorialSavedData(FromFramework<cranwork::ISavedDataManager>(scene).GetSavedData<TutorialSavedData>(
          instanceId(), *m_tutorialData)) {}

// typeid looks through the reference to the object's own class, so this names the derived kind,
// not BaseTutorial.
std::string BaseTutorial::kind() const { return TypeName(typeid(*this)); }

void BaseTutorial::PlayOwnPlotPoint(std::string_view plotPointId) {
  const std::string id(plotPointId);
  if (!m_plotPointDataProvider || !m_plotPointDataProvider->Has(id)) {
    return LogError("[{0}.PlayTutorialPlotPoint]: Plot Point with id '{1}' not found and can't be played!", kind(), id);
  }
  PlayPlotPoint(id);
}

// With all runs used up, or an unknown condition, `m_condition` stays null, which is why later
// code tests it.
void BaseTutorial::AddeHandleConditionMet() {
  if (isExhausted()) return;
  try {
    m_condition = FromFramework<cranwork::PlotPointDataProvider>(container())
                      .GetData<cranwork::IPlotPointActivationConditionData>(m_tutorialData->_activationConditionId)
                      ->CreateCondition();
  } catch (const cranwork::PlotPointDataNotFoundException& error) {
    return LogError("The tutorial {0} will never start: {1}", tutorialId(), error.what());
  }
  m_condition->Start(FromFramework<cranwork::IEventManager>(container()),
                     FromFramework<cranwork::Content>(container()).currentStage());
  _lifetime += m_condition->onConditionMet().Subscribe([this] { HandleConditionMet(); });
}

// A condition met again while its lesson is active changes nothing. Otherwise the timestamp is set
// first, since a value other than 0 is what makes the tutorial pending in the saved record.
void BaseTutorial::HandleConditionMet() {
  if (m_tutorialManager->IsActive(tutorialId())) return;
  m_tutorialSavedData->SetActiveTimeSpam(FromFramework<cranwork::ITimerService>(container()).timestamp());
  WritePendingSoon();
  Enqueue();
}

// What met the condition (a goal's creation, a stage that can ascend) is seldom met again, so a kill before the next
// write pass would lose the lesson for good. The records are written once the move that met it is whole: at the end of
// this frame, or of the next when it was met there.
void BaseTutorial::WritePendingSoon() {
  // The fight's scene may replace this one within the frame: the application's routines outlive it.
  auto& records = FromFramework<cranwork::ISavedDataManager>(container());
  container().app().routines().Start(_lifetime, After(EndOfFrame(), [&records] {
                                       try {
                                         records.SerializeSavedData();
                                       } catch (const FileError&) {
                                         // Still marked: the next pass takes them, and tells of a disk that goes on
                                         // refusing.
                                       }
                                     }));
}

// The guard turns the queue entry into a call that does nothing once the tutorial is gone.
void BaseTutorial::Enqueue() {
  m_tutorialManager->AddTutorial(tutorialId(), _lifetime.Guard([this] { ActiveTutorial(); }));
}

// A skipped tutorial goes straight to the counting, without any step.
void BaseTutorial::ActiveTutorial() {
  if (m_skipped) return RemoveHandleConditionMet();
  if (StartsInTown() && AnyScreenShown()) {
    // Calls itself again after the wait, so the screens are tested afresh and one opened meanwhile
    // means another wait.
    return AfterScreensClose([this] { return !AnyScreenShown(); }, [this] { ActiveTutorial(); });
  }
  StartRun([this] { RemoveHandleConditionMet(); });
}

// The amount must go up before isExhausted is asked. With `_amount` 2, the first run gives 1 and
// the condition is still watched; the second gives 2 and stops it. The record is complete before
// the manager lets go of the tutorial.
void BaseTutorial::RemoveHandleConditionMet() {
  m_tutorialSavedData->SetAmount(amount() + 1);
  m_tutorialSavedData->SetActiveTimeSpam(0);
  if (m_condition && isExhausted()) m_condition->Cleanup();
  m_tutorialManager->RemoveTutorial(tutorialId());
}

// A run cut off here is not counted and its timestamp stays, so the tutorial is still pending when
// its record is next loaded.
void BaseTutorial::Cleanup(cranwork::IEntityCache& entityCache) {
  AbandonRun();
  if (m_condition) m_condition->Cleanup();
  EntityController::Cleanup(entityCache);
}

// The finish only takes the id off the manager; nothing is stored under the prefs key here.
void LocalTutorial::ActiveLocalTutorial() {
  if (m_localTutorialId.empty()) return;
  StartRun([this] { m_tutorialManager->RemoveTutorial(m_localTutorialId); });
}

// Covers the kinds known at this moment. Add clears the mark, so a kind added afterwards runs as
// usual, and tutorials already made keep the flag they got in Create.
void TutorialKinds::SkipAll() {
  for (const auto& [data, factory] : m_factories) m_skipped.insert(data);
}

// The lookup takes the record's exact class, with no fallback to a base class. The static_cast in
// Tutorial::data() relies on that match.
std::shared_ptr<BaseTutorial> TutorialKinds::Create(Container& scene, std::shared_ptr<const TutorialData> data) const {
  const TutorialData& record = *data;
  const auto factory = m_factories.find(typeid(record));
  if (factory == m_factories.end()) {
    LogError("No kind of tutorial is made from {0}, the class of {1}", TypeName(typeid(record)), record.id());
    return nullptr;
  }
  auto tutorial = factory->second(scene, std::move(data));
  // `record` is still valid after the move, as the new tutorial now holds the data. The flag is
  // set before the watch starts, so no run can begin without it.
  tutorial->m_skipped = m_skipped.contains(typeid(record));
  tutorial->AddeHandleConditionMet();
  return tutorial;
}

}  // namespace qf::game
