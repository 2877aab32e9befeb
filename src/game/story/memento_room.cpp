/*
 * Runs a screen of rooms whose objects each stand for a stage: the player flips through rooms,
 * focuses an object to read its details and starts its replay through MementoController.
 * UIMementoRoom holds the shared state, the current room index and the focused object. Taps on an
 * object, the overlay and the navigation buttons all end in SetFocusedObject, which switches the
 * nodes around it. Availability is not stored but worked out on request from the content's stage
 * order and current stage index.
 */
#include "game/story/memento_room.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/slider.h"
#include "game/model/orvik_stage_data.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/story/memento_controller.h"
#include "game/ui/widgets/easy_tween.h"

namespace qf::game {
namespace {

// Added to the root canvas's sorting order: with a root order of 100, a focused memento sorts at
// 109.
constexpr int kFocusLift = 9;

// Searches the records one by one and returns null for an unknown id, so a caller has to check
// before using the result.
std::shared_ptr<const OrvikStageData> StageOf(const cranwork::IStaticDataManager& staticData, const std::string& id) {
  const auto stages = staticData.GetAllData<OrvikStageData>();
  const auto stage = std::ranges::find_if(stages, [&](const auto& each) { return each->id() == id; });
  return stage == stages.end() ? nullptr : *stage;
}

}  // namespace

void UIMementoObject::Describe(Fields& f) {
  f("m_stageId", m_stageId);
  f("m_mementoIcon", m_mementoIcon);
  f("m_soundEvent", m_soundEvent);
}

// The result is dereferenced at once, so a memento has to sit somewhere below a UIMementoRoom in
// the node tree.
UIMementoRoom& UIMementoObject::view() const { return *Handle<UIMementoRoom>(node().FindInParents<UIMementoRoom>()); }

// Compares the stage's place in the content's list with the current index. At current index 3, the
// stages at 0, 1 and 2 are available and the one at 3 is not yet. A stage that is not in the list
// counts as locked.
bool UIMementoObject::IsAvailable() const {
  const auto& ids = m_content->contentData()._stageIds;
  const auto found = std::ranges::find(ids, m_stageId);
  return found != ids.end() && found - ids.begin() < m_content->currentStageIndex();
}

// A stage without a record is treated like one with an empty resource name. A true result
// therefore also promises that StageOf finds the record, which OnStart relies on when it uses the
// pointer unchecked.
bool UIMementoObject::HasPicture() const {
  const auto stage = StageOf(*m_staticData, m_stageId);
  return stage && !stage->_mementoResource.empty();
}

/// The picture is chosen once, since another stage means another scene.
void UIMementoObject::OnStart() {
  if (!HasPicture()) return RemoveMemento();
  const auto stage = StageOf(*m_staticData, m_stageId);
  // A locked memento gets a sprite named after its stage, not after the resource: stage "s4" asks
  // for "s4_locked".
  m_mementoIcon->SetSprite(
      m_assetService->GetMementoSprite(IsAvailable() ? stage->_mementoResource : m_stageId + "_locked"));
  lifetime() += node().Get<Button>()->onClick().Subscribe([this] {
    view().SetFocusedObject(this);
    m_audioManager->PostEvent(m_soundEvent);
  });
}

void UIMementoObject::RemoveMemento() {
  node().SetActive(false);
  view().UpdateTopContainerText();
}

void UIMementoObject::SetFocused(bool focused) {
  // It sorts for itself only meanwhile, because that also frees it from the pages' mask.
  Canvas& canvas = *node().Get<Canvas>();
  canvas.SetOverrideSorting(focused);
  canvas.SetSortingOrder(Canvas::RootOf(node())->sortingOrder() + (focused ? kFocusLift : 0));
  // With the button off, a second tap can't run the click handler again, which would repeat the
  // focus change and the sound.
  node().Get<Button>()->SetInteractable(!focused);
}

void MementoRoom::Describe(Fields& f) {
  f("m_mementosContainer", m_mementosContainer);
  f("m_easyTween", m_easyTween);
}

// Searches afresh on each call. The progress count and MoveFocus both use this list, so the
// mementos counted are the same ones that can be stepped through.
std::vector<UIMementoObject*> MementoRoom::UiMementoObjectCollection() const {
  auto objects = m_mementosContainer->FindAllInChildren<UIMementoObject>(Search::All);
  // Asked of the objects themselves, since those of a room not yet shown have not started.
  std::erase_if(objects, [](const auto* object) { return !object->HasPicture(); });
  return objects;
}

void MementoRoomArrow::SetAnimation(bool animated) {
  // The exchange stores the new state and compares the old one, so a repeated call leaves here
  // before it could start a second loop of beats beside the first.
  if (std::exchange(m_animated, animated) == animated) return;
  if (animated) return Beat();
  m_tween.Kill();
  // A killed tween may stop between the two scales, so the resting scale is set by hand.
  node().SetScale(m_throb.startScale);
}

// One beat waits, goes to the end scale and comes back, then calls this again, until SetAnimation
// kills the tween. With a delay of 2, an end time of 0.2 and a start time of 0.3 seconds, it
// repeats every 2.5 seconds.
void MementoRoomArrow::Beat() {
  m_tween = app()
                .tweens()
                .Sequence(lifetime())
                .AppendInterval(m_throb.delay)
                .Append(TweenScale(node(), m_throb.endScale, m_throb.endTime).SetEase(m_throb.endEase))
                .Append(TweenScale(node(), m_throb.startScale, m_throb.startTime).SetEase(m_throb.startEase))
                .OnComplete([this] { Beat(); });
}

void UIMementoOverlay::OnPointerDown(const Pointer& /*pointer*/) {
  node().FindInParents<UIMementoRoom>()->SetFocusedObject(nullptr);
}

void UIMementoRoom::Describe(Fields& f) {
  f("m_rooms", m_rooms);
  f("m_titleRoomLocalizationKey", m_titleRoomLocalizationKey);
  f("m_startArrowEase", m_throb.startEase);
  f("m_endArrowEase", m_throb.endEase);
  f("m_startTime", m_throb.startTime);
  f("m_endTime", m_throb.endTime);
  f("m_startScale", m_throb.startScale);
  f("m_endScale", m_throb.endScale);
  f("m_animationDelay", m_throb.delay);
  f("m_topBar", m_topBar);
  f("m_roomTitle", m_roomTitle);
  f("m_progressBar", m_progressBar);
  f("m_progressText", m_progressText);
  f("m_leftRoomArrow", m_leftRoomArrow);
  f("m_rightRoomArrow", m_rightRoomArrow);
  f("m_overlay", m_overlay);
  f("m_focusedContainer", m_focusedContainer);
  f("m_exitButton", m_exitButton);
  f("m_objectTitle", m_objectTitle);
  f("m_navigationImage", m_navigationImage);
  f("m_navigationTitle", m_navigationTitle);
  f("m_navigationLeft", m_navigationLeft);
  f("m_navigationRight", m_navigationRight);
  f("m_navigationSound", m_navigationSound);
  f("m_viewButton", m_viewButton);
  f("m_viewSound", m_viewSound);
  f("m_unlockedInfo", m_unlockedInfo);
  f("m_lockedInfo", m_lockedInfo);
  f("m_lockedImage", m_lockedImage);
  f("m_unlockInformation", m_unlockInformation);
}

// Needs a room in the list and an index within it; callers that may run with an empty list have to
// test for that first.
MementoRoom& UIMementoRoom::currentRoom() const { return *m_rooms[static_cast<std::size_t>(m_currentRoomIndex)]; }

void UIMementoRoom::OnStart() {
  if (m_rooms.empty()) return LogError("UIMementoRoom:VerifyButtonArrowsActive:m_rooms is null.");
  lifetime() += m_leftRoomArrow->onClick().Subscribe([this] { MoveRoom(-1); });
  lifetime() += m_rightRoomArrow->onClick().Subscribe([this] { MoveRoom(1); });
  lifetime() += m_exitButton->onClick().Subscribe([this] { SetFocusedObject(nullptr); });
  lifetime() += m_navigationLeft->onClick().Subscribe([this] { MoveFocus(-1); });
  lifetime() += m_navigationRight->onClick().Subscribe([this] { MoveFocus(1); });
  lifetime() += m_viewButton->onClick().Subscribe([this] {
    PlayMemento();
    m_audioManager->PostEvent(m_viewSound);
  });
  // The arrows get their timings before VerifyButtonArrowsActive runs, since that may start a
  // beat, which reads them.
  m_leftRoomArrow->SetUp(m_throb);
  m_rightRoomArrow->SetUp(m_throb);
  // A room without a memento to show would only say "0 of 0 kept".
  std::erase_if(m_rooms, [](const Handle<MementoRoom>& room) {
    if (!room->UiMementoObjectCollection().empty()) return false;
    room->node().SetActive(false);
    return true;
  });
  if (m_rooms.empty()) {
    m_topBar->SetActive(false);
    m_leftRoomArrow->node().SetActive(false);
    m_rightRoomArrow->node().SetActive(false);
    return;
  }
  // Index 0 now means the first room that has something to show, as the empty ones were removed
  // above.
  for (const auto& room : m_rooms) room->node().SetActive(room.get() == &currentRoom());
  UpdateTopContainerText();
  VerifyButtonArrowsActive();
}

void UIMementoRoom::UpdateTopContainerText() {
  // RemoveMemento calls this too, so it has to cope with a view that has no rooms left.
  if (m_rooms.empty()) return;
  const std::string title = m_i18n->Get(m_titleRoomLocalizationKey);
  m_roomTitle->SetText(roomCount() > 1 ? Format("{0} {1}/{2}", title, m_currentRoomIndex + 1, roomCount()) : title);

  const auto objects = currentRoom().UiMementoObjectCollection();
  const auto passed = static_cast<int>(std::ranges::count_if(objects, &UIMementoObject::IsAvailable));
  const auto total = static_cast<int>(objects.size());
  m_progressText->SetText(m_i18n->Get("screen.mementos.progress_text", passed, total));
  // Three passed out of four give 0.75; the test on the total keeps an empty room from dividing by
  // zero.
  m_progressBar->SetValue(total > 0 ? static_cast<float>(passed) / static_cast<float>(total) : 0);
  m_progressBar->fill()->node().SetActive(passed > 0);
}

// Clamping makes a step past either end land on the same room: with three rooms, a step of 1 from
// index 2 stays at 2. At least one room is required, since std::clamp doesn't allow an upper bound
// of -1 below a lower bound of 0.
void UIMementoRoom::MoveRoom(int step) {
  currentRoom().node().SetActive(false);
  m_currentRoomIndex = std::clamp(m_currentRoomIndex + step, 0, roomCount() - 1);
  currentRoom().node().SetActive(true);
  currentRoom().EasyTween()->Animate();
  UpdateTopContainerText();
  VerifyButtonArrowsActive();
}

void UIMementoRoom::VerifyButtonArrowsActive() {
  const auto set = [](MementoRoomArrow& arrow, bool usable) {
    arrow.SetInteractable(usable);
    arrow.SetAnimation(usable);
  };
  set(*m_leftRoomArrow, m_currentRoomIndex > 0);
  set(*m_rightRoomArrow, m_currentRoomIndex < roomCount() - 1);
}

// Takes the old memento down before lifting the new one, so two are never lifted together. Null
// clears the focus and brings the top bar and arrows back. Listeners hear of the change before the
// details are filled in.
void UIMementoRoom::SetFocusedObject(UIMementoObject* object) {
  if (m_focusedObject) m_focusedObject->SetFocused(false);
  m_focusedObject = Handle<UIMementoObject>(object);

  const bool focused = object != nullptr;
  m_topBar->SetActive(!focused);
  m_leftRoomArrow->node().SetActive(!focused);
  m_rightRoomArrow->node().SetActive(!focused);
  m_overlay->SetActive(focused);
  m_focusedContainer->SetActive(focused);
  m_onFocusChanged.Emit(object);
  if (!focused) return;

  // Placed after the early return because Report reads the focused object, which is null when the
  // focus is cleared. Stepping with the navigation buttons passes here too and is reported under
  // the same name.
  Report("memento_tapped");
  object->SetFocused(true);
  ShowDetails(*object);
}

void UIMementoRoom::ShowDetails(const UIMementoObject& object) {
  const bool available = object.IsAvailable();
  const std::string stageName = m_i18n->Get("stage." + object.StageId() + ".name");
  m_unlockedInfo->SetActive(available);
  m_lockedInfo->SetActive(!available);
  m_lockedImage->SetActive(!available);
  m_objectTitle->SetText(m_i18n->Get("screen.mementos." + object.StageId() + ".title"));
  m_unlockInformation->SetText(m_i18n->Get("unlock_at_season", stageName));
  // Taken from the memento's icon, where its OnStart has already chosen between the picture and
  // the locked sprite.
  m_navigationImage->SetSprite(object.icon()->sprite());
  m_navigationTitle->SetText(stageName);
  // A locked memento offers nothing to tap: the line above the button says when it opens.
  m_viewButton->SetInteractable(available);
  m_viewButton->node().SetActive(available);
}

void UIMementoRoom::MoveFocus(int step) {
  const auto objects = currentRoom().UiMementoObjectCollection();
  const auto position = std::ranges::find(objects, FocusedObject()) - objects.begin();
  // Adding the size before the remainder keeps the sum from going negative. With four mementos,
  // stepping back from 0 gives (0 + 4 - 1) % 4 = 3, and stepping on from 3 gives (3 + 4 + 1) % 4 =
  // 0. The remainder needs a non-empty list, which holds because OnStart drops rooms without
  // mementos.
  SetFocusedObject(objects[static_cast<std::size_t>(position + std::ssize(objects) + step) % objects.size()]);
  m_audioManager->PostEvent(m_navigationSound);
}

void UIMementoRoom::PlayMemento() {
  if (!m_focusedObject) return;
  m_mementoController->PlayMemento(m_focusedObject->StageId());
  Report("memento_watched");
}

// The focused object must be set; SetFocusedObject and PlayMemento both make sure of it before
// they call.
void UIMementoRoom::Report(std::string_view action) {
  m_analytics->SendMementoInfoEvent(action, m_focusedObject->StageId(), m_content->currentStageIndex());
}

}  // namespace qf::game
