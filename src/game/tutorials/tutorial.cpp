#include "game/tutorials/tutorial.h"

#include "base/log.h"
#include "base/type_name.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/activation_condition.h"
#include "engine/ui/button.h"
#include "game/services/routiner.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/world/camera/pardel_camera.h"

namespace qf::game {
namespace {

/// Tutorials are made as the stage begins, before the scene's container hands out the framework's services.
template <class Service>
Service& FromFramework(Container& scene) {
  return scene.Resolve<cranwork::DependencyContainer>().Resolve<Service>();
}

}  // namespace

void TutorialSteps::StartRun(FinishCallback onFinished) {
  AbandonRun();
  TutorialAction(m_run.Guard([this, onFinished = std::move(onFinished)] {
    AbandonRun();
    onFinished();
  }));
}

void TutorialSteps::PointAt(Button* button, std::function<void()> next, const FinishCallback& finish, Node* container) {
  if (!button) return finish();
  m_tutorialPointer->SetObjButton(*button, m_run.Guard(std::move(next)), container, true, nullptr, finish);
}

void TutorialSteps::MoveCameraTo(const Node& node) { m_pardelCamera->MoveToObject(node, 0, 1); }

void TutorialSteps::Later(Wait wait, std::function<void()> action) {
  m_routiner->DoRoutine(After(std::move(wait), m_run.Guard(std::move(action))));
}

BaseTutorial::BaseTutorial(Container& scene, std::shared_ptr<const TutorialData> data)
    : TutorialSteps(scene),
      EntityController(data->id()),
      m_tutorialData(std::move(data)),
      m_tutorialSavedData(FromFramework<cranwork::ISavedDataManager>(scene).GetSavedData<TutorialSavedData>(
          instanceId(), *m_tutorialData)) {}

std::string BaseTutorial::kind() const { return TypeName(typeid(*this)); }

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

void BaseTutorial::HandleConditionMet() {
  if (m_tutorialManager->IsActive(tutorialId())) return;
  m_tutorialSavedData->SetActiveTimeSpam(FromFramework<cranwork::ITimerService>(container()).timestamp());
  Enqueue();
}

void BaseTutorial::Enqueue() {
  m_tutorialManager->AddTutorial(tutorialId(), _lifetime.Guard([this] { ActiveTutorial(); }));
}

void BaseTutorial::ActiveTutorial() {
  if (m_skipped) return RemoveHandleConditionMet();
  StartRun([this] { RemoveHandleConditionMet(); });
}

void BaseTutorial::RemoveHandleConditionMet() {
  m_tutorialSavedData->SetAmount(amount() + 1);
  m_tutorialSavedData->SetActiveTimeSpam(0);
  if (m_condition && isExhausted()) m_condition->Cleanup();
  m_tutorialManager->RemoveTutorial(tutorialId());
}

void BaseTutorial::Cleanup(cranwork::IEntityCache& entityCache) {
  AbandonRun();
  if (m_condition) m_condition->Cleanup();
  EntityController::Cleanup(entityCache);
}

void LocalTutorial::ActiveLocalTutorial() {
  if (m_localTutorialId.empty()) return;
  StartRun([this] { m_tutorialManager->RemoveTutorial(m_localTutorialId); });
}

void TutorialKinds::SkipAll() {
  for (const auto& [data, factory] : m_factories) m_skipped.insert(data);
}

std::shared_ptr<BaseTutorial> TutorialKinds::Create(Container& scene, std::shared_ptr<const TutorialData> data) const {
  const TutorialData& record = *data;
  const auto factory = m_factories.find(typeid(record));
  if (factory == m_factories.end()) {
    LogError("No kind of tutorial is made from {0}, the class of {1}", TypeName(typeid(record)), record.id());
    return nullptr;
  }
  auto tutorial = factory->second(scene, std::move(data));
  tutorial->m_skipped = m_skipped.contains(typeid(record));
  tutorial->AddeHandleConditionMet();
  return tutorial;
}

}  // namespace qf::game
