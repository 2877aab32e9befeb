#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/motion/tween.h"
#include "engine/ui/pointer.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class ScrollView;
}

namespace qf::game {

class AudioManager;
class I18N;
class MementoController;
class UIMementoRoom;

/// The title card before each replayed scene.
class UIMementosTransitionScreen final : public Component {
 public:
  void Describe(Fields& f) override;
  void Show(const std::string& stageId, int sequenceIndex);

 private:
  void OnCreated() override;
  void OnFrame() override;

  Handle<Text> m_plotPointDescriptionText;
  Handle<Text> m_sceneTitleText;
  Handle<Button> m_button;
  std::string m_event;
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<MementoController> m_mementoController{this};
};

/// The mementos' tab: pages of rooms, one above the other, that snap into view.
class UIMementoScreen final : public UIScreen, public IMenuScreen, public IDragHandler {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] int CurrentRoomIndex() const { return m_currentRoomIndex; }
  void ScrollToRoom(int index);
  /// The back key is the replay's while one runs.
  [[nodiscard]] bool AllowHideUsingEscape() const override;

  // It only watches the finger; the scroll view does the dragging.
  void OnPotentialDrag(const Pointer& pointer) override;
  [[nodiscard]] bool WantsDrag(const Pointer& /*pointer*/) const override { return false; }
  void OnDrag(const Pointer& /*pointer*/) override {}

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnAfterShow() override { ScrollToRoom(0); }
  void OnFrame() override;
  void OnSwipe(float screenHeights);

  std::vector<Handle<UIMementoRoom>> m_roomContainers;
  Handle<ScrollView> m_scrollRect;
  /// The part of the screen's height that a swipe must exceed.
  float m_movementThreshold = 0;
  Handle<Node> m_shortcutsContainer;
  Handle<UIMementosTransitionScreen> m_transitionScreen;
  Injected<MementoController> m_mementoController{this};

  int m_currentRoomIndex = 0;
  std::optional<int> m_swipingPointer;
  Tween m_snap;
};

/// A button for each page. Each has two pictures: "on" for the current page, "off" for any other.
class UIMementoRoomShortcut final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnStart() override;
  void OnFrame() override;

  std::vector<Handle<Button>> m_buttons;
  std::string m_selectSound;
  Handle<UIMementoScreen> m_screen;
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
