#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace qf {
class Image;
class Slider;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class IStaticDataManager;
}  // namespace qf::cranwork

// One page of the mementos' tab: rooms that are flipped with arrows, and the mementos on their shelves.
namespace qf::game {

class AnalyticsExtensions;
class AssetService;
class AudioManager;
class EasyTweenBase;
class I18N;
class MementoController;
class UIMementoRoom;

/// A stage's memento, on the node of its button and canvas. One whose stage has no picture takes itself away.
class UIMementoObject final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& StageId() const { return m_stageId; }
  [[nodiscard]] const Handle<Image>& icon() const { return m_mementoIcon; }
  /// Its stage lies before the current one.
  [[nodiscard]] bool IsAvailable() const;
  /// Its stage has a picture to show; one without is never shown.
  [[nodiscard]] bool HasPicture() const;
  /// Lifts it over the overlay, and stops it answering taps.
  void SetFocused(bool focused);

 private:
  void OnStart() override;
  void RemoveMemento();
  [[nodiscard]] UIMementoRoom& view() const;

  std::string m_stageId;
  Handle<Image> m_mementoIcon;
  std::string m_soundEvent;
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
};

class MementoRoom final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Those with a picture, in the order of the template.
  [[nodiscard]] std::vector<UIMementoObject*> UiMementoObjectCollection() const;
  [[nodiscard]] const Handle<EasyTweenBase>& EasyTween() const { return m_easyTween; }

 private:
  Handle<Node> m_mementosContainer;
  Handle<EasyTweenBase> m_easyTween;
};

/// Throbs while there is a room on its side.
class MementoRoomArrow final : public Button {
 public:
  struct Throb {
    Ease startEase = Ease::OutQuad;
    Ease endEase = Ease::OutQuad;
    float startTime = 0;
    float endTime = 0;
    Vec2 startScale{1, 1};
    Vec2 endScale{1, 1};
    float delay = 0;
  };

  void SetUp(const Throb& throb) { m_throb = throb; }
  void SetAnimation(bool animated);
  [[nodiscard]] bool Animated() const { return m_animated; }

 private:
  void Beat();

  Throb m_throb;
  bool m_animated = false;
  Tween m_tween;
};

/// Dims the room behind the focused memento. A touch clears the focus.
class UIMementoOverlay final : public Component, public IPointerHandler {
 public:
  void OnPointerDown(const Pointer& pointer) override;
};

class UIMementoRoom final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] UIMementoObject* FocusedObject() const { return m_focusedObject.get(); }
  void SetFocusedObject(UIMementoObject* object);
  [[nodiscard]] const Signal<UIMementoObject*>& onFocusChanged() const { return m_onFocusChanged; }

  void UpdateTopContainerText();
  void MoveRoom(int step);
  void PlayMemento();

 private:
  void OnEnabled() override { SetFocusedObject(nullptr); }
  void OnStart() override;
  [[nodiscard]] int roomCount() const { return static_cast<int>(m_rooms.size()); }
  [[nodiscard]] MementoRoom& currentRoom() const;
  void VerifyButtonArrowsActive();
  void ShowDetails(const UIMementoObject& object);
  void MoveFocus(int step);
  void Report(std::string_view action);

  std::vector<Handle<MementoRoom>> m_rooms;
  std::string m_titleRoomLocalizationKey;
  MementoRoomArrow::Throb m_throb;
  Handle<Node> m_topBar;
  Handle<Text> m_roomTitle;
  Handle<Slider> m_progressBar;
  Handle<Text> m_progressText;
  Handle<MementoRoomArrow> m_leftRoomArrow;
  Handle<MementoRoomArrow> m_rightRoomArrow;
  Handle<Node> m_overlay;
  Handle<Node> m_focusedContainer;
  Handle<Button> m_exitButton;
  Handle<Text> m_objectTitle;
  Handle<Image> m_navigationImage;
  Handle<Text> m_navigationTitle;
  Handle<Button> m_navigationLeft;
  Handle<Button> m_navigationRight;
  std::string m_navigationSound;
  Handle<Button> m_viewButton;
  std::string m_viewSound;
  Handle<Node> m_unlockedInfo;
  Handle<Node> m_lockedInfo;
  Handle<Node> m_lockedImage;
  Handle<Text> m_unlockInformation;

  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<MementoController> m_mementoController{this};
  Injected<cranwork::Content> m_content{this};

  int m_currentRoomIndex = 0;
  Handle<UIMementoObject> m_focusedObject;
  Signal<UIMementoObject*> m_onFocusChanged;
};

}  // namespace qf::game
