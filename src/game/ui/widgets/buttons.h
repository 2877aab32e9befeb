#pragma once

#include <functional>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"

namespace qf::game {

class AudioManager;

/// Answers the button on the component's own node, for as long as the component exists.
void OnOwnClick(Component& component, std::function<void()> action);

/// Reports taps on its node without looking or sounding like a button.
class PointerHandler : public Component, public IPointerHandler {
 public:
  void SetOnClickCallback(std::function<void()> callback) { m_onClickCallback = std::move(callback); }
  void RemoveOnClickCallback() { m_onClickCallback = nullptr; }
  /// It still swallows taps.
  void DisableBehaviour() { m_isDisabled = true; }
  void ActivateBehaviour() { m_isDisabled = false; }

  [[nodiscard]] bool IsInteractable() const override { return !m_isDisabled; }
  void OnPointerClick(const Pointer& pointer) override;

 private:
  std::function<void()> m_onClickCallback;
  bool m_isDisabled = false;
};

/// A button that is followed while it is held.
class UIButton : public Button {
 public:
  void SetPointerDownCallback(std::function<void()> callback) { m_pointerDownCallback = std::move(callback); }
  void SetPointerUpCallback(std::function<void()> callback) { m_pointerUpCallback = std::move(callback); }

  void OnPointerDown(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;

 private:
  std::function<void()> m_pointerDownCallback;
  std::function<void()> m_pointerUpCallback;
};

/// A button with an icon, a sound of its own and one callback.
class UIGenericButton : public Component {
 public:
  void Describe(Fields& f) override;

  void SetOnClickCallback(std::function<void()> callback) { m_onClickCallback = std::move(callback); }
  /// `offset` holds the icon's left and right insets.
  void SetIcon(SpriteRef sprite, Vec2 offset = {}, Color color = {});

 protected:
  void OnCreated() override;

 private:
  Handle<Button> m_button;
  Handle<Image> m_icon;
  std::string m_onClickEvent;
  Injected<AudioManager> m_audioManager{this};
  std::function<void()> m_onClickCallback;
};

}  // namespace qf::game
