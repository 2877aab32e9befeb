#pragma once

#include <functional>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"

// Buttons that change their look. Each stands on the node of its `Button`; the styles "button.twoLooks" and
// "button.waiting" add the first two.
namespace qf::game {

class AssetService;
class I18N;

/// A button that can look disabled and still explain why when it is tapped.
class MultiColorButton final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Button& button() const;
  /// Whether a tap reaches the listeners.
  [[nodiscard]] bool isEnabled() const { return m_listening && !m_onClickCallback.empty(); }

  void SetBase();
  /// With a callback it stays tappable, and calls only that.
  void SetDisabled(std::function<void()> onDisabledButtonClickCallback = nullptr);

  /// In place of all others. These two make taps reach the listeners again, whatever the look.
  void SetListener(std::function<void()> callback);
  Subscription AddListener(std::function<void()> callback);
  /// Hears each tap that reaches the listeners, after them. `SetListener` leaves followers in place.
  Subscription AddFollower(std::function<void()> callback) { return m_followers.Subscribe(std::move(callback)); }

 private:
  void OnCreated() override;
  void OnFrame() override;
  void ShowLook(const SpriteRef& sprite, Color textColor, const TextEffects& textMaterial);
  [[nodiscard]] Image& image() const;

  SpriteRef m_baseSprite;
  SpriteRef m_disabledSprite;
  Color m_disabledColor;
  Color m_pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
  Color m_textBaseColor;
  Color m_textDisabledColor;
  bool m_changeMaterial = false;
  TextEffects m_textBaseMaterial;
  TextEffects m_textDisabledMaterial;
  std::vector<Handle<Text>> m_textsToIgnore;

  mutable Handle<Image> m_image;
  bool m_listening = true;
  Signal<> m_onClickCallback;
  Signal<> m_followers;
  Subscription m_listener;
  std::function<void()> m_onDisabledClick;
};

/// Tints the image on its node to go with a `MultiColorButton`.
class MultiColorImage final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetBase() { Tint(m_baseColor); }
  void SetDisabled() { Tint(m_disabledColor); }

 private:
  void Tint(Color color);

  Color m_baseColor;
  Color m_disabledColor;
};

/// A button that shows a wheel in place of its content while it waits for something, such as an advert.
class LoadingButton final : public Component {
 public:
  static constexpr std::string_view LOADING_WHEEL_STANDARD_ID = "loading_wheel.standard";

  void Describe(Fields& f) override;

  [[nodiscard]] Button& button() const;
  [[nodiscard]] bool isWaiting() const { return m_isWaiting; }

  void SetBase() { ShowLook(m_baseSprite, true, false); }
  void SetDisabled(bool isInteractable, bool isLoading) { ShowLook(m_disabledSprite, isInteractable, isLoading); }

  /// Tests the condition once a second until it holds or the time is up (0 for never); both end in `onComplete`.
  /// During a wait it only replaces the time-out, and calls `onAlreadyWaiting`.
  void TryWaitingAnimation(std::function<bool()> condition, float timeOut, std::function<void()> onComplete,
                           const std::function<void()>& onAlreadyWaiting = nullptr);
  /// Ends a wait without its callback.
  void ResetTweenerRoutiner();

 private:
  void OnCreated() override;
  void ShowLook(const SpriteRef& sprite, bool interactable, bool loading);
  void Reset();
  Routine WaitFor(std::function<bool()> condition, std::function<void()> onComplete);

  SpriteRef m_baseSprite;
  SpriteRef m_disabledSprite;
  Color m_disabledColor;
  Handle<Image> m_loadingWheel;
  /// Seconds for one turn.
  float m_rotateSpeed = 1;
  /// The button's content.
  std::vector<Handle<Node>> m_childrensOfButtons;

  Injected<AssetService> m_assetService{this};
  float m_secondsToWait = 0;
  bool m_isWaiting = false;
  Tween m_loadingWheelTweener;
  RoutineHandle m_waitingAnimationRoutine;
};

/// Two states, told apart by any of background, icon and text. A tap does not change it: its listener does.
class ToggleButton final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] bool Toggled() const { return m_toggled; }
  void SetState(bool value);
  void Toggle() { SetState(!m_toggled); }
  /// Shown from the next `SetState`.
  void SetTextKey(std::string defaultKey, std::string toggleKey);
  void AddOnClickListener(std::function<void()> action);
  void RemoveDivisor() { m_divisor->SetEnabled(false); }

 private:
  void OnCreated() override { SetState(m_toggled); }

  Handle<Button> m_button;
  Handle<Image> m_icon;
  Handle<Text> m_text;
  Handle<Image> m_divisor;
  bool m_useBackground = false;
  SpriteRef m_defaultBackground;
  SpriteRef m_toggledBackground;
  /// Without a default icon, the icon grows and shrinks instead.
  bool m_useIcon = false;
  SpriteRef m_defaultIcon;
  SpriteRef m_toggledIcon;
  bool m_useTextKey = false;
  std::string m_defaultTextKey;
  std::string m_toggledTextKey;
  bool m_toggled = false;
  Injected<I18N> m_i18n{this};
};

/// Turns a loading wheel clockwise from upright, until the tween is ended.
Tween SpinWheel(Node& wheel, float secondsPerTurn);

}  // namespace qf::game
