/*
 * Gives widgets click, press and release callbacks on top of the engine's button and pointer
 * events. Subscriptions are held in the component's lifetime, so they end with it. Stored
 * callbacks go through one helper that accepts an empty one.
 */
#include "game/ui/widgets/buttons.h"

#include "base/log.h"
#include "engine/render/image.h"
#include "game/services/audio_manager.h"

namespace qf::game {
namespace {

/// By value, because a callback may replace itself.
void CallCopy(std::function<void()> callback) {
  if (callback) callback();
}

}  // namespace

// Whatever `action` captures of the component stays valid, since the subscription belongs to that
// component's lifetime.
void OnOwnClick(Component& component, std::function<void()> action) {
  component.lifetime() += Handle<Button>(component.node().Get<Button>())->onClick().Subscribe(std::move(action));
}

void PointerHandler::OnPointerClick(const Pointer& /*pointer*/) {
  if (!m_isDisabled) CallCopy(m_onClickCallback);
}

void UIButton::OnPointerDown(const Pointer& pointer) {
  Button::OnPointerDown(pointer);
  CallCopy(m_pointerDownCallback);
}

void UIButton::OnPointerUp(const Pointer& pointer) {
  Button::OnPointerUp(pointer);
  CallCopy(m_pointerUpCallback);
}

void UIGenericButton::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_icon", m_icon);
  f("m_onClickEvent", m_onClickEvent);
}

void UIGenericButton::OnCreated() {
  lifetime() += m_button->onClick().Subscribe([this] {
    m_audioManager->PostEvent(m_onClickEvent);
    CallCopy(m_onClickCallback);
  });
}

void UIGenericButton::SetIcon(SpriteRef sprite, Vec2 offset, Color color) {
  if (!m_icon) return LogError("Try set sprite on a button with no instance!");
  m_icon->SetSprite(std::move(sprite));
  m_icon->SetColor(color);

  Placement placement = m_icon->node().placement();
  // The insets become a size delta and a pivot position. With insets of 10 and 20 and a pivot of
  // 0.5, the delta is -30 and the position 10 - 15 = -5.
  placement.sizeDelta.x = -offset.x - offset.y;
  placement.position.x = offset.x + placement.pivot.x * placement.sizeDelta.x;
  m_icon->node().SetPlacement(placement);
}

}  // namespace qf::game
