/*
 * Holds the chosen card up between a title and two buttons, and gives each movement back as a
 * tween. `Show` must come first: it stores the card and its old placement, which the other
 * movements use. `Cancel` sends the card back, while `Vanish` and `Reappear` shrink and restore it
 * together with the controls.
 */
#include "game/account/device_migration_popup.h"

#include "engine/application.h"
#include "engine/ui/button.h"
#include "game/account/saved_game_item.h"

namespace qf::game {
namespace {

constexpr float kHeldUpScale = 1.3f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kCardDelay = 0.1f;

}  // namespace

void DeviceMigrationConfirmationPopup::Describe(Fields& f) {
  f("m_title", m_title);
  f("m_cardPlaceholder", m_cardPlaceholder);
  f("m_confirmButton", m_confirmButton);
  f("m_cancelButton", m_cancelButton);
}

void DeviceMigrationConfirmationPopup::Setup() {
  // Movements end first, or they could go on changing the scales set below.
  m_motion.End();
  for (Node* control : controls()) control->SetScale(0);
  node().SetActive(false);
}

Tween DeviceMigrationConfirmationPopup::Show(SelectableSavedGameItem& card) {
  Node& held = card.node();
  m_card = card;
  // Read before the card changes parent and moves, as `Cancel` returns to this position and
  // rotation.
  m_cardHome = held.placement();
  card.button().SetInteractable(false);
  // The popup's node is still inactive, so the card travels under the popup's parent and enters
  // the placeholder once the popup is shown.
  held.SetParent(*node().parent());
  return Sequence()
      .Append(TweenPositionX(held, 0, 0.2f).SetEase(Ease::InOutQuad))
      .Join(TweenScale(held, kHeldUpScale, 0.2f).SetEase(Ease::InOutQuad))
      .Insert(0.18f, TweenRotation(held, 0, 0.1f))
      .AppendCallback([this] {
        node().SetActive(true);
        m_card->node().SetParent(*m_cardPlaceholder);
      })
      .Append(ScaleControls(1, 0.3f, Ease::OutBack));
}

Tween DeviceMigrationConfirmationPopup::Cancel(std::function<void()> onHidden) {
  constexpr float kReturnSeconds = 0.14f;
  Node& held = m_card->node();
  // The rotation starts at 0.2 + 0.9 × 0.14 = 0.326 seconds, shortly before the way back ends at
  // 0.34.
  return Sequence()
      .Append(ScaleControls(0, kShrinkSeconds, Ease::InBack))
      .AppendCallback([this, onHidden = std::move(onHidden)] {
        node().SetActive(false);
        // Runs before the card's way back. `Cancel` does not restore the card's parent itself,
        // though `m_cardHome` was read under the old one.
        onHidden();
      })
      .Append(TweenPositionX(held, m_cardHome.position.x, kReturnSeconds).SetEase(Ease::InOutQuad))
      .Join(TweenScale(held, SelectableSavedGameItem::kUnselectedScale, kReturnSeconds))
      .Insert(kShrinkSeconds + 0.9f * kReturnSeconds, TweenRotation(held, m_cardHome.rotation, kReturnSeconds))
      .AppendCallback([this] { m_card->button().SetInteractable(true); });
}

Tween DeviceMigrationConfirmationPopup::Vanish() {
  return Sequence()
      .Append(ScaleControls(0, kShrinkSeconds, Ease::InBack))
      .Insert(kCardDelay, TweenScale(m_card->node(), 0.0f, kShrinkSeconds).SetEase(Ease::InBack));
}

Tween DeviceMigrationConfirmationPopup::Reappear() {
  return Sequence()
      .Append(TweenScale(m_card->node(), kHeldUpScale, kShrinkSeconds).SetEase(Ease::OutBack))
      .Insert(kCardDelay, ScaleControls(1, kShrinkSeconds, Ease::OutBack));
}

Tween DeviceMigrationConfirmationPopup::Sequence() const { return app().tweens().Sequence(m_motion); }

Tween DeviceMigrationConfirmationPopup::ScaleControls(float to, float seconds, Ease ease) const {
  const auto scale = [this](float factor) {
    for (Node* control : controls()) control->SetScale(factor);
  };
  // Starts from the opposite end, not from the current scale, so `to` has to be 0 or 1: 1 grows
  // from 0, and 0 shrinks from 1.
  return app().tweens().Between(m_motion, 1 - to, to, seconds, scale).SetEase(ease);
}

std::array<Node*, 3> DeviceMigrationConfirmationPopup::controls() const {
  return {&*m_title, &m_confirmButton->node(), &m_cancelButton->node()};
}

}  // namespace qf::game
