/*
 * Lets the player swipe between memento rooms stacked as pages of one vertical scroll view, and
 * shows a title card between the scenes of a replay. A press that may become a drag is remembered
 * by its pointer; on release, OnFrame turns its travel into a share of the screen height, and
 * OnSwipe picks the room to snap to. The shortcut buttons skip the swipe and call ScrollToRoom
 * directly. Both ways set the one current room index, from which the shortcuts draw their state
 * every frame.
 */
#include "game/story/ui_memento_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/story/memento_controller.h"
#include "game/story/memento_room.h"

namespace qf::game {
namespace {

constexpr float kSnapSeconds = 0.5f;

}  // namespace

void UIMementosTransitionScreen::Describe(Fields& f) {
  f("m_plotPointDescriptionText", m_plotPointDescriptionText);
  f("m_sceneTitleText", m_sceneTitleText);
  f("m_button", m_button);
  f("m_event", m_event);
}

void UIMementosTransitionScreen::OnCreated() {
  lifetime() += m_button->onClick().Subscribe([this] {
    node().SetActive(false);
    m_audioManager->PostEvent(m_event);
  });
}

/// The back key can end the replay from behind the card.
void UIMementosTransitionScreen::OnFrame() {
  if (!m_mementoController->IsPlaying()) node().SetActive(false);
}

// The replay must be running by the card's next OnFrame, or that puts the card away again.
void UIMementosTransitionScreen::Show(const std::string& stageId, int sequenceIndex) {
  node().SetActive(true);
  m_plotPointDescriptionText->SetText(m_i18n->Get("stage." + stageId + ".description"));
  // The index counts from 0 and the title from 1, so the first sequence is shown as 1.
  m_sceneTitleText->SetText(m_i18n->Get("screen.mementos.transition_scene_title", sequenceIndex + 1));
}

void UIMementoScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_roomContainers", m_roomContainers);
  f("m_scrollRect", m_scrollRect);
  f("m_movementThreshold", m_movementThreshold);
  f("m_shortcutsContainer", m_shortcutsContainer);
  f("m_transitionScreen", m_transitionScreen);
}

void UIMementoScreen::OnInit() {
  for (const auto& page : m_roomContainers) {
    // A null object means that nothing is in focus any more, which brings the shortcuts back.
    lifetime() +=
        page->onFocusChanged().Subscribe([this](UIMementoObject* object) { m_shortcutsContainer->SetActive(!object); });
  }
}

void UIMementoScreen::OnBeforeShow() {
  m_transitionScreen->node().SetActive(false);
  // Bound to the time the screen is shown, so a scene signal cannot raise the card on a hidden
  // screen.
  whileShown() += app().signalBus().Subscribe<OnMementoSceneSignal>(
      [this](const OnMementoSceneSignal& scene) { m_transitionScreen->Show(scene.stageId, scene.sequenceIndex); });
}

bool UIMementoScreen::AllowHideUsingEscape() const { return !m_mementoController->IsPlaying(); }

void UIMementoScreen::OnPotentialDrag(const Pointer& pointer) {
  // No swipe may start during a replay or while an object in a room is in focus.
  const bool busy = m_mementoController->IsPlaying() ||
                    std::ranges::any_of(m_roomContainers, [](const auto& page) { return page->FocusedObject(); });
  if (busy) return;
  m_swipingPointer = pointer.id;
  // A snap still running would pull the content against the finger.
  m_snap.Kill();
  m_scrollRect->SetEnabled(true);
}

void UIMementoScreen::OnFrame() {
  // The window may be resized at any time.
  const float pageHeight = m_scrollRect->viewport().size().y;
  for (const auto& page : m_roomContainers) {
    // Each page is kept as high as the viewport, since ScrollToRoom finds a room by multiplying
    // that height. The width stays as it is.
    if (page->node().size().y != pageHeight) page->node().SetSize({page->node().ownSize().x, pageHeight});
  }

  for (const Pointer& pointer : app().input().pointers()) {
    // With no swipe under way the pointer is empty and equals no id, so every pointer is passed
    // over.
    if (pointer.id != m_swipingPointer || !pointer.released) continue;
    m_swipingPointer.reset();
    // Measured from press to release as a share of the screen's height: 300 up on a height of 1500
    // gives 0.2, whatever the resolution.
    OnSwipe((pointer.position.y - pointer.pressPosition.y) / ScreenRect(node()).size().y);
  }
}

void UIMementoScreen::OnSwipe(float screenHeights) {
  // Travel of exactly the threshold still counts as too little, and the current room snaps back
  // into place.
  if (std::abs(screenHeights) <= m_movementThreshold) {
    ScrollToRoom(m_currentRoomIndex);
  } else if (screenHeights > 0) {
    // On the last of three rooms, min(3, 2) stays at 2, so the page settles where it was.
    ScrollToRoom(std::min(m_currentRoomIndex + 1, static_cast<int>(m_roomContainers.size()) - 1));
  } else if (m_currentRoomIndex > 0) {
    ScrollToRoom(m_currentRoomIndex - 1);
  }
}

// The index is not checked here, so callers must pass that of an existing room. It changes at
// once, before the movement ends. Forgetting the pointer keeps a later release from counting as a
// swipe, and the scroll view is off so that only the tween moves the content. Room 2 with a
// viewport 800 high lies at 1600.
void UIMementoScreen::ScrollToRoom(int index) {
  m_currentRoomIndex = index;
  m_swipingPointer.reset();
  m_scrollRect->SetEnabled(false);
  m_snap.Kill();
  const float target = static_cast<float>(index) * m_scrollRect->viewport().size().y;
  m_snap = TweenPositionY(m_scrollRect->content(), target, kSnapSeconds).SetEase(Ease::OutQuint);
}

void UIMementoRoomShortcut::Describe(Fields& f) {
  f("m_buttons", m_buttons);
  f("m_selectSound", m_selectSound);
}

void UIMementoRoomShortcut::OnStart() {
  // The shortcuts must sit somewhere below the memento screen, as both the clicks and OnFrame use
  // it.
  m_screen = Handle<UIMementoScreen>(node().FindInParents<UIMementoScreen>());
  for (int page = 0; const auto& button : m_buttons) {
    // Each handler keeps its own number, so the buttons must be listed in the order of the rooms.
    lifetime() += button->onClick().Subscribe([this, index = page++] {
      m_screen->ScrollToRoom(index);
      m_audioManager->PostEvent(m_selectSound);
    });
  }
}

void UIMementoRoomShortcut::OnFrame() {
  for (int page = 0; const auto& button : m_buttons) {
    // Compares first and counts up afterwards. In room 1 the second button shows its "on" child
    // and the others show "off"; every button needs both children.
    const bool current = page++ == m_screen->CurrentRoomIndex();
    button->node().Find("on")->SetActive(current);
    button->node().Find("off")->SetActive(!current);
  }
}

}  // namespace qf::game
