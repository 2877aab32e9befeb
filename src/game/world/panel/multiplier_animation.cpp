/*
 * Announces the bonuses of reached unit targets one after another. An event is split into one
 * queue entry per target, and the front entry is the one being played. The animation's own finish
 * event removes that entry and begins the next, so the queue moves on only while those events
 * arrive. Init connects both the finish event and the target event.
 */
#include "game/world/panel/multiplier_animation.h"

#include "cranwork/economy/production_events.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/motion/animator.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/text.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/ui/effects/feedback_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kState = "UnitTarget";

}  // namespace

void UIGeneratorPanelMultiplierAnimation::Describe(Fields& f) {
  f("m_generatorMultiplyText", m_generatorMultiplyText);
  f("m_generatorMultiplyIcon", m_generatorMultiplyIcon);
  f("m_particleSystem", m_particleSystem);
  f("m_bonusSound", m_bonusSound);
}

Animator& UIGeneratorPanelMultiplierAnimation::animator() const { return *Handle<Animator>(node().Get<Animator>()); }

float UIGeneratorPanelMultiplierAnimation::length() const { return animator().LengthOf(kState); }

void UIGeneratorPanelMultiplierAnimation::Init(const GeneratorPtr& generator) {
  lifetime() += animator().OnEvent("FinishUnitTargetAnimation", [this] { FinishUnitTargetAnimation(); });
  lifetime() += m_eventManager->Subscribe<cranwork::GeneratorUnitTargetHitEvent>(
      [this](const auto& event) { OnUnitTargetHit(event); }, generator);
}

void UIGeneratorPanelMultiplierAnimation::OnUnitTargetHit(const cranwork::GeneratorUnitTargetHitEvent& event) {
  const auto& modifiers = event.modifier()->modifierDatas();
  // An index beyond the table drops the whole event, which keeps the lookups below in range.
  if (modifiers.empty() || event.newIndex > std::ssize(modifiers.front()._amounts)) return;
  // One event may stand for several targets. Each amount is the whole bonus so far, so a target's share is a quotient.
  const std::vector<double>& amounts = modifiers.front()._amounts;
  // With amounts of 2 and 6, going from index 0 to 2 announces x2 and then 6 / 2 = x3. The first
  // target has no predecessor and is divided by 1.
  for (int i = event.previousIndex; i < event.newIndex; ++i) {
    EnqueueAnimation(modifiers.front()._modifierCategoryId, amounts[i] / (i > 0 ? amounts[i - 1] : 1));
  }
}

void UIGeneratorPanelMultiplierAnimation::EnqueueAnimation(std::string modifierCategoryId, double multiplier) {
  m_unitTargetAnimations.push_back({std::move(modifierCategoryId), multiplier});
  // A size of one means that nothing was playing. Otherwise the new bonus waits for the finish
  // event of those ahead of it.
  if (m_unitTargetAnimations.size() == 1) Begin(m_unitTargetAnimations.front());
}

void UIGeneratorPanelMultiplierAnimation::Begin(const Bonus& bonus) {
  m_audioManager->PostEvent(m_bonusSound);
  m_generatorMultiplyIcon->SetSprite(m_assetService->GetModifierCategoryIcon(bonus.modifierCategoryId));
  m_generatorMultiplyText->SetText("x" + ToDisplayableString(bonus.multiplier, true, true));
  node().SetActive(true);
  // Set at each start, so a changed speed takes effect with the next bonus.
  animator().SetSpeed(m_feedbackManager->GetSpeedMultiplier());
  animator().Play(kState);
  m_particleSystem->Play();
}

void UIGeneratorPanelMultiplierAnimation::FinishUnitTargetAnimation() {
  node().SetActive(false);
  // The finish event can find the queue already cleared, and erasing from an empty vector is
  // undefined.
  if (m_unitTargetAnimations.empty()) return;
  // The played bonus leaves the queue only here. While it stayed in front, new arrivals saw a size
  // above one and did not interrupt it.
  m_unitTargetAnimations.erase(m_unitTargetAnimations.begin());
  if (!m_unitTargetAnimations.empty()) Begin(m_unitTargetAnimations.front());
}

// Dropping the front entry as well matters: if its finish event never came, it would hold back
// every later bonus.
void UIGeneratorPanelMultiplierAnimation::ClearAnimationQueue() {
  m_unitTargetAnimations.clear();
  node().SetActive(false);
}

}  // namespace qf::game
