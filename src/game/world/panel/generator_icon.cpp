/*
 * Keeps a generator's medallion, payout labels and collect button in step with the generator by
 * polling it every frame instead of listening for events. Init has to come first, since it hands
 * over the generator and the card and connects the two buttons; until then a frame does nothing. A
 * tap on the collect button only asks the generator to collect, and the next frame's poll shows
 * what came of it.
 */
#include "game/world/panel/generator_icon.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/content_resources.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/world/world_signals.h"

namespace qf::game {
namespace {

constexpr Millis kFastCycle = 1000;
constexpr float kSpinnerDegreesPerSecond = -320;
/// In the main game, the index of the first stage in which the icon opens the upgrade screen.
constexpr int kFirstStageWithUpgrades = 2;

}  // namespace

void UIGeneratorPanelIcon::Describe(Fields& f) {
  f("m_generatorCollectButtonIcon", m_generatorCollectButtonIcon);
  f("m_generatorPayoutContainer", m_generatorPayoutContainer);
  f("m_generatorPayoutText", m_generatorPayoutText);
  f("m_generatorCollectPayoutText", m_generatorCollectPayoutText);
  f("m_generatorAutomatedPayoutText", m_generatorAutomatedPayoutText);
  f("m_generatorCollectPayoutTransform", m_generatorCollectPayoutTransform);
  f("m_generatorAutomatedPayoutTransform", m_generatorAutomatedPayoutTransform);
  f("m_generatorIcon", m_generatorIcon);
  f("m_fastGeneratorFillProgress", m_fastGeneratorFillProgress);
  f("m_generatorFillProgress", m_generatorFillProgress);
  f("m_collectButton", m_collectButton);
  f("m_generatorInfoButton", m_generatorInfoButton);
  f("m_collectSound", m_collectSound);
  f("m_generatorIconSound", m_generatorIconSound);
}

// A null card gives a null sprite. Content without resources is treated like content that is not
// arcade.
SpriteRef UIGeneratorPanelIcon::PictureOf(const CardPtr& card) const {
  if (!card) return nullptr;
  const auto* resources = m_contentResourcesManager->GetContentResources(m_content->contentData().id());
  return resources && resources->IsArcade() ? m_assetService->GetCurrencyIcon(card->currencyData())
                                            : m_assetService->GetCurrencySprite(card->currencyData());
}

// Meant to run once per icon: the subscriptions are added to the lifetime, so a second call would
// have each tap answered twice.
void UIGeneratorPanelIcon::Init(GeneratorPtr generator, CardPtr card) {
  m_generator = std::move(generator);
  m_upgradeableCurrency = std::move(card);
  m_generatorIcon->SetSprite(PictureOf(m_upgradeableCurrency));
  // If the currency is not found, the collect button keeps the picture it already had.
  if (const auto currency = m_currencyManager->GetCurrency(m_generator->generatorBalanceData()._buyCurrencyId)) {
    m_generatorCollectButtonIcon->SetSprite(m_assetService->GetCurrencySprite(currency->currencyData()));
  }
  m_generatorInfoButton->node().SetActive(!IsMainGame(m_content.get()) ||
                                          m_content->currentStageIndex() >= kFirstStageWithUpgrades);

  lifetime() += m_collectButton->onClick().Subscribe([this] { Collect(); });
  lifetime() += m_generatorInfoButton->onClick().Subscribe([this] {
    app().signalBus().Fire(OpenUpgradeGeneratorScreenSignal{m_generator, m_upgradeableCurrency});
    m_audioManager->PostEvent(m_generatorIconSound);
  });
}

void UIGeneratorPanelIcon::OnFrame() {
  if (!m_generator) return;
  // Its stage has ended, and asking it to collect would now throw.
  if (!m_generator->generatorState()) return ShowCollectButton(false);
  // Before the purchase no payout or progress is drawn, and the collect button stays as it was
  // left.
  if (!m_generator->IsBought()) return;
  ShowPayout();
  ShowProgress();
  ShowCollectButton(m_generator->CanCollect());
}

void UIGeneratorPanelIcon::ShowPayout() {
  using enum cranwork::GeneratorStateType;
  const auto state = m_generator->generatorStateType();
  // While a payout waits to be collected both labels are off, because the collect button takes
  // over.
  m_generatorCollectPayoutTransform->SetActive(state != WaitToCollect && state != AutoCollect);
  m_generatorAutomatedPayoutTransform->SetActive(state == AutoCollect);

  // The labels above are switched every frame, but the texts are formatted only when the number
  // changes. The stored value starts out empty, which differs from any payout, so the first call
  // writes them.
  if (m_prevPayout == m_generator->payout()) return;
  m_prevPayout = m_generator->payout();
  const std::string payout = ToDisplayableString(*m_prevPayout);
  m_generatorPayoutText->SetText(payout);
  m_generatorCollectPayoutText->SetText(payout);
  m_generatorAutomatedPayoutText->SetText(payout);
}

void UIGeneratorPanelIcon::ShowProgress() {
  // Only an automated generator counts as fast, at exactly 1000 too. One that is collected by hand
  // shows its true progress however short its cycle is.
  const bool fast = m_generator->IsAutomated() && m_generator->duration() <= kFastCycle;
  m_generatorFillProgress->SetFillAmount(fast ? 1 : m_generator->generatorState()->progress());
  if (!fast) return;

  Node& spinner = m_fastGeneratorFillProgress->node();
  // The first fast frame only switches the spinner on; turning begins with the next one.
  if (!spinner.activeSelf()) return spinner.SetActive(true);
  // The remainder keeps the angle within one turn, so the float does not lose precision over a
  // long session. A frame of 0.05 seconds turns it by -16 degrees.
  spinner.SetRotation(std::fmod(spinner.rotation() + kSpinnerDegreesPerSecond * app().time().deltaTime(), 360.0f));
}

void UIGeneratorPanelIcon::ShowCollectButton(bool show) {
  Node& button = m_collectButton->node();
  // This is called every frame, and without the early return the punch would restart each time and
  // never be seen to play.
  if (button.activeSelf() == show) return;
  m_generatorPayoutContainer->SetActive(!show);
  // The punch loops forever and may stop at any size, so it is killed before the scale is reset;
  // otherwise it could go on changing the scale.
  m_collectPunch.Kill();
  button.SetScale(1);
  button.SetActive(show);
  if (!show) return;
  m_collectPunch = PunchScale(button, Vec2{1, 1} / 3, {.seconds = 1, .vibrato = 0, .elasticity = 1});
  m_collectPunch.SetEase(Ease::InBounce).SetLoops(Tween::kForever);
}

void UIGeneratorPanelIcon::Collect() {
  // Read before collecting, so that the explosion shows the amount as it stood at the tap.
  const double payout = m_generator->payout();
  if (!m_generator->Collect(1)) return;
  m_audioManager->PostEvent(m_collectSound);
  m_explosionService->DoCurrencyExplosion(m_generator->generatorBalanceData()._payoutCurrencyId,
                                          m_generatorCollectButtonIcon->node(), payout);
}

}  // namespace qf::game
