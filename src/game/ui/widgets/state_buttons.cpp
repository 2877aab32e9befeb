/*
 * Switches buttons between looks and decides what a tap does in each look. The multi-colour button
 * routes a tap by m_listening, either to its listeners and then its followers, or to the callback
 * given when it was disabled. The loading button runs a routine that tests a condition behind a
 * disabled look, and Reset brings the base look back. Both keep the image's own sprite as the base
 * one before a disabled sprite replaces it, if none was authored. The toggle redraws itself in
 * SetState.
 */
#include "game/ui/widgets/state_buttons.h"

#include "base/log.h"
#include "engine/application.h"
#include "game/services/asset_service.h"
#include "game/services/i18n.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {

// A full turn ends in the pose it began in, so the endless loop shows no jump, and the linear ease
// keeps the wheel from slowing down at the end of a turn.
Tween SpinWheel(Node& wheel, float secondsPerTurn) {
  wheel.SetRotation(0);
  return TweenRotation(wheel, -360, secondsPerTurn).SetEase(Ease::Linear).SetLoops(Tween::kForever);
}

void MultiColorButton::Describe(Fields& f) {
  f("m_baseSprite", m_baseSprite);
  f("m_disabledSprite", m_disabledSprite);
  f("m_disabledColor", m_disabledColor);
  f("m_pressedColor", m_pressedColor);
  f("m_textBaseColor", m_textBaseColor);
  f("m_textDisabledColor", m_textDisabledColor);
  f("m_changeMaterial", m_changeMaterial);
  f("m_textBaseMaterial", m_textBaseMaterial);
  f("m_textDisabledMaterial", m_textDisabledMaterial);
  f("m_textsToIgnore", m_textsToIgnore);
}

Button& MultiColorButton::button() const { return *Handle<Button>(node().Get<Button>()); }

Image& MultiColorButton::image() const {
  if (!m_image) m_image = node().FindInChildren<Image>(Search::All);
  return *m_image;
}

void MultiColorButton::OnCreated() {
  OnOwnClick(*this, [this] {
    if (m_listening) {
      m_onClickCallback.Emit();
      return m_followers.Emit();
    }
    // Calls a copy, since the callback may itself call SetDisabled and so replace
    // m_onDisabledClick while it runs.
    if (const auto explain = m_onDisabledClick) explain();
  });
}

// Sets the tint anew in each frame, so a colour given to this image elsewhere does not last. A
// button disabled with a callback stays interactable and does not get m_disabledColor: its sprite
// and texts alone tell it apart.
void MultiColorButton::OnFrame() {
  const Button& own = button();
  image().SetColor(!own.interactable() ? m_disabledColor : own.isPressed() ? m_pressedColor : Color{});
}

void MultiColorButton::SetBase() {
  button().SetInteractable(true);
  ShowLook(m_baseSprite, m_textBaseColor, m_textBaseMaterial);
  m_listening = true;
}

void MultiColorButton::SetDisabled(std::function<void()> onDisabledButtonClickCallback) {
  m_listening = false;
  m_onDisabledClick = std::move(onDisabledButtonClickCallback);
  button().SetInteractable(m_onDisabledClick != nullptr);
  // Must come before ShowLook, which overwrites the sprite that SetBase later has to restore.
  if (!m_baseSprite) m_baseSprite = image().sprite();
  ShowLook(m_disabledSprite, m_textDisabledColor, m_textDisabledMaterial);
}

// Clear also drops what came through AddListener. With a null callback no listener is left:
// isEnabled() turns false, while taps still reach the followers.
void MultiColorButton::SetListener(std::function<void()> callback) {
  m_onClickCallback.Clear();
  m_listening = true;
  if (callback) m_listener = AddListener(std::move(callback));
}

Subscription MultiColorButton::AddListener(std::function<void()> callback) {
  m_listening = true;
  return m_onClickCallback.Subscribe(std::move(callback));
}

// An empty sprite leaves the current one in place. Texts in m_textsToIgnore keep both their colour
// and their effects.
void MultiColorButton::ShowLook(const SpriteRef& sprite, Color textColor, const TextEffects& textMaterial) {
  if (sprite) image().SetSprite(sprite);
  for (Text* text : node().FindAllInChildren<Text>(Search::All)) {
    if (std::ranges::find(m_textsToIgnore, text, &Handle<Text>::get) != m_textsToIgnore.end()) continue;
    text->SetColor(textColor);
    if (m_changeMaterial) text->SetEffects(textMaterial);
  }
}

void MultiColorImage::Describe(Fields& f) {
  f("m_baseColor", m_baseColor);
  f("m_disabledColor", m_disabledColor);
}

void MultiColorImage::Tint(Color color) {
  if (auto* image = node().Get<Image>()) image->SetColor(color);
}

void LoadingButton::Describe(Fields& f) {
  f("m_baseSprite", m_baseSprite);
  f("m_disabledSprite", m_disabledSprite);
  f("m_disabledColor", m_disabledColor);
  f("m_loadingWheel", m_loadingWheel);
  f("m_rotateSpeed", m_rotateSpeed);
  f("m_childrensOfButtons", m_childrensOfButtons);
}

Button& LoadingButton::button() const { return *Handle<Button>(node().Get<Button>()); }

void LoadingButton::OnCreated() {
  if (m_loadingWheel) m_loadingWheel->SetSprite(m_assetService->GetLoadingWheelSprite(LOADING_WHEEL_STANDARD_ID));
}

// The tint and the content follow `interactable`, and the wheel follows `loading`, so a button can
// be disabled without a wheel. The base sprite has to be noted before the new one is set.
void LoadingButton::ShowLook(const SpriteRef& sprite, bool interactable, bool loading) {
  Image& image = *Handle<Image>(button().image());
  if (!m_baseSprite) m_baseSprite = image.sprite();
  if (sprite) image.SetSprite(sprite);
  image.SetColor(interactable ? Color{} : m_disabledColor);
  button().SetInteractable(interactable);
  if (m_loadingWheel) m_loadingWheel->node().SetActive(loading);
  for (const Handle<Node>& child : m_childrensOfButtons) {
    if (child) child->SetActive(interactable);
  }
}

void LoadingButton::TryWaitingAnimation(std::function<bool()> condition, float timeOut,
                                        std::function<void()> onComplete,
                                        const std::function<void()>& onAlreadyWaiting) {
  // Stored before the checks, because a running WaitFor reads it again at each test. If a wait of
  // 10 seconds gets a new time-out of 3 after 4.5 seconds, it ends at the next test. The condition
  // and onComplete of that second call are dropped.
  m_secondsToWait = timeOut;
  if (m_isWaiting) {
    if (onAlreadyWaiting) onAlreadyWaiting();
  } else if (!condition) {
    LogError("LoadingButton.WaitingTweenerRoutiner: The getter function cannot be null");
  } else if (condition()) {
    // A condition that already holds completes at once, without a wheel or a routine.
    Reset();
    CallOnce(onComplete);
  } else {
    // It goes on while the button is switched off.
    m_waitingAnimationRoutine =
        app().routines().Start(lifetime(), WaitFor(std::move(condition), std::move(onComplete)));
  }
}

Routine LoadingButton::WaitFor(std::function<bool()> condition, std::function<void()> onComplete) {
  m_isWaiting = true;
  SetDisabled(false, true);
  if (m_loadingWheel) m_loadingWheelTweener = SpinWheel(m_loadingWheel->node(), m_rotateSpeed);

  const double start = app().time().realTime();
  // The first test comes after a second, as TryWaitingAnimation has just made one. Time is
  // compared only at the tests, so a time-out of 2.5 ends the wait at about 3 seconds.
  do {
    co_await Seconds(1);
  } while (!condition() && (m_secondsToWait == 0 || app().time().realTime() - start < m_secondsToWait));
  // m_isWaiting is still true while onComplete runs, so a new TryWaitingAnimation from inside it
  // counts as a call during a wait.
  RunContained([&] { CallOnce(onComplete); });
  Reset();
}

void LoadingButton::ResetTweenerRoutiner() {
  // Stopped first, so that the routine cannot go on to its onComplete after the button is back in
  // its base look.
  m_waitingAnimationRoutine.Stop();
  Reset();
}

void LoadingButton::Reset() {
  SetBase();
  m_isWaiting = false;
  // The spin loops for ever and would not end by itself.
  m_loadingWheelTweener.Complete();
}

void ToggleButton::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_icon", m_icon);
  f("m_text", m_text);
  f("m_divisor", m_divisor);
  f("m_useBackground", m_useBackground);
  f("m_defaultBackground", m_defaultBackground);
  f("m_toggledBackground", m_toggledBackground);
  f("m_useIcon", m_useIcon);
  f("m_defaultIcon", m_defaultIcon);
  f("m_toggledIcon", m_toggledIcon);
  f("m_useTextKey", m_useTextKey);
  f("m_defaultTextKey", m_defaultTextKey);
  f("m_toggledTextKey", m_toggledTextKey);
  f("m_toggled", m_toggled);
}

// Background, icon and text are switched independently, each by its own flag. OnCreated comes
// through here too, so the authored state is drawn in the same way as later ones.
void ToggleButton::SetState(bool value) {
  constexpr float kIconSeconds = 0.2f;
  m_toggled = value;
  if (m_useBackground) Handle<Image>(m_button->image())->SetSprite(value ? m_toggledBackground : m_defaultBackground);
  if (m_useIcon && m_defaultIcon) {
    m_icon->SetSprite(value ? m_toggledIcon : m_defaultIcon);
  } else if (m_useIcon) {
    // Ends a scaling still under way, so that two quick toggles do not leave two tweens pulling
    // the icon to different sizes.
    app().tweens().CompleteAll(m_icon->node().lifetime());
    TweenScale(m_icon->node(), value ? 1.0f : 0.0f, kIconSeconds).SetEase(value ? Ease::OutBack : Ease::OutExpo);
  }
  if (m_useTextKey) m_text->SetText(m_i18n->Get(value ? m_toggledTextKey : m_defaultTextKey));
}

void ToggleButton::SetTextKey(std::string defaultKey, std::string toggleKey) {
  m_defaultTextKey = std::move(defaultKey);
  m_toggledTextKey = std::move(toggleKey);
  // Turns the text on as a mark of the state, even where it was authored off.
  m_useTextKey = true;
}

void ToggleButton::AddOnClickListener(std::function<void()> action) {
  lifetime() += m_button->onClick().Subscribe(std::move(action));
}

}  // namespace qf::game
