/*
 * Drives one collector's panel, from binding its entity to paying out what it has produced. Setup
 * resolves the upgradeable currency and hands an ordinary collector straight to Show; the VIP goes
 * through a routine that waits for the shop catalogue and swaps in an entity built for the
 * subscription. Show fills in the pictures and subscribes to the entity's events, after which
 * ShowState and ShowPayout redraw whenever the entity reports a change. Clicks go through
 * TryCollectReward first, and only a click that collects nothing opens a screen.
 */
#include "game/world/collector_panel.h"

#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/references.h"
#include "engine/ui/button.h"
#include "game/model/collectors.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/rewards/gacha_service.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/vip_collector.h"
#include "game/world/world_signals.h"

namespace qf::game {

void CollectorPanel::Describe(Fields& f) {
  f("m_informationButton", m_informationButton);
  f("m_collectorViewButton", m_collectorViewButton);
  f("m_visualPreview", m_visualPreview);
  f("m_vipCollectorDisabledIcon", m_vipCollectorDisabledIcon);
  f("m_collectorSmokeParticles", m_collectorSmokeParticles);
  f("m_collectorBrightnessParticles", m_collectorBrightnessParticles);
  f("m_produceStateContainer", m_produceStateContainer);
  f("m_waitToCollectStateContainer", m_waitToCollectStateContainer);
  f("m_collectorIcon", m_collectorIcon);
  f("m_collectButtonIcon", m_collectButtonIcon);
  f("m_fillProgress", m_fillProgress);
  f("m_payoutCurrencyText", m_payoutCurrencyText);
  f("m_collectButtonText", m_collectButtonText);
  f("m_collectButton", m_collectButton);
  f("m_collectIdlePunch", m_collectIdlePunch);
  f("m_collectIdleDuration", m_collectIdleDuration);
  f("m_collectIdleVibrato", m_collectIdleVibrato);
  f("m_collectIdleEase", m_collectIdleEase);
}

Button& CollectorPanel::ViewButton() const { return *m_collectorViewButton; }

Button& CollectorPanel::CollectButton() const { return *m_collectButton; }

std::string CollectorPanel::SubscriptionProductKey() const {
  return GetCurrentSubscriptionId(&*m_settingsReader, m_subscription ? m_subscription->HeldProductId() : std::nullopt);
}

std::optional<bool> CollectorPanel::IsSubscribed() const {
  // Three answers are possible. Callers compare with true, so an unknown state counts as not
  // subscribed, while ShowState uses has_value to tell unknown from no.
  return m_subscription ? m_subscription->IsSubscribed(SubscriptionProductKey()) : std::nullopt;
}

void CollectorPanel::OnCreated() {
  // Kept so that ShowState can put the button back to this scale before each new idle punch.
  m_collectButtonOriginalLocalScale = m_collectButton->node().scale();
  lifetime() += m_collectButton->onClick().Subscribe([this] { TryCollectReward(); });
  for (const auto& button : {m_informationButton, m_collectorViewButton}) {
    lifetime() += button->onClick().Subscribe([this] { OnInformationClick(); });
  }
}

void CollectorPanel::OnFrame() {
  // The entity is empty until Show has run, which for the VIP is only after the catalogue wait. An
  // unbought collector leaves the bar as it was.
  if (!m_entity || !m_entity->IsBought()) return;
  if (const auto* state = m_entity->generatorState()) m_fillProgress->SetFillAmount(state->progress());
}

void CollectorPanel::Setup(const std::shared_ptr<cranwork::CollectorEntity>& collector) {
  auto entity = std::dynamic_pointer_cast<OrvikCollectorEntity>(collector);
  m_upgradeableCurrency = m_currencyManager->GetUpgradeableCurrency(GetUpgradeableCurrencyId(*collector));
  node().SetName(collector->modifiableId());
  node().SetActive(false);
  // Either the entity is of another type or its card is not among the currencies. The panel then
  // stays hidden with no entity, and the message uses `collector` because `entity` may be null.
  if (!entity || !m_upgradeableCurrency) {
    LogError("[CollectorPanel] '{0}' is not a collector of this game with a card", collector->instanceId());
    return;
  }
  m_isVip = entity->IsVip();
  if (m_isVip) {
    app().routines().Start(lifetime(), SetUpVip(std::move(entity)));
  } else {
    Show(std::move(entity));
  }
}

Routine CollectorPanel::SetUpVip(std::shared_ptr<OrvikCollectorEntity> base) {
  // The product key below depends on the subscription service, so it is read only once the
  // catalogue has stopped loading. Without a service there is nothing to wait for.
  co_await Until([this] { return !m_subscription || !m_subscription->IsCatalogueLoading(); });
  auto vip = CreateVipCollectorEntity(container(), base, SubscriptionProductKey());
  m_upgradeableCurrency->Add(0);
  vip->Buy();
  lifetime() += app().signalBus().Subscribe<OnSubscriptionChangedSignal>([this](const auto& signal) {
    LogInfo("[{0}] - {1}", "OnSubscriptionChanged", signal.subscriptionId);
    ShowState();
  });
  Show(std::move(vip));
}

// The entity, the VIP flag and the upgradeable currency must be set before the drawing calls,
// which read them without checks.
void CollectorPanel::Show(std::shared_ptr<OrvikCollectorEntity> entity) {
  m_entity = std::move(entity);
  const SpriteRef icon =
      m_isVip ? m_assetService->GetCurrencyIcon(m_currencyManager->GetCurrency("hard_currency")->currencyData())
              : m_assetService->GetCollectorPayoutIcon(*m_entity);
  // Without an icon, both images keep the sprite they already have.
  if (icon) {
    m_collectButtonIcon->SetSprite(icon);
    m_collectorIcon->SetSprite(icon);
  }
  m_resource = GetResourceFromCurrencyData(m_upgradeableCurrency->currencyData());
  // The setting can replace the VIP's picture name; the name taken from the card is the default.
  if (m_isVip) m_resource = m_settingsReader->Get(VIP_COLLECTOR_RESOURCE_KEY, m_resource);
  ShowPayout();
  // For an ordinary collector this is the only call that draws the picture, since ShowState
  // redraws it for the VIP alone. Passing true selects the normal picture.
  ShowPicture(true);
  ShowState();

  lifetime() += m_eventManager->Subscribe<cranwork::CollectorStateChangedEvent>([this] { ShowState(); }, m_entity);
  lifetime() += m_eventManager->Subscribe<cranwork::CollectorPayoutChangedEvent>(
      [this] {
        if (m_entity->IsBought()) ShowPayout();
      },
      m_entity);

  // A VIP that is not on show keeps its subscriptions but stays inactive and is not entered in
  // CollectorPanels.
  if (m_isVip && !IsVipOnShow()) return;
  node().SetActive(true);
  m_generatorPanelManager->CollectorPanels[m_entity->modifiableId()] = this;
}

bool CollectorPanel::IsVipOnShow() const {
  const int minStage = m_settingsReader->Get(VIP_COLLECTOR_MIN_STAGE, -1);
  // A missing setting gives -1 and hides the VIP from everyone, subscribers included. With a
  // minimum of 3, stage index 2 passes because 2 + 1 >= 3, and index 1 does not unless the player
  // is subscribed.
  return minStage != -1 && (IsSubscribed() == true || m_content->currentStageIndex() + 1 >= minStage);
}

void CollectorPanel::ShowPayout() {
  const std::string payout = ToDisplayableStringFloor(m_entity->payout());
  m_payoutCurrencyText->SetText(payout);
  m_collectButtonText->SetText(payout);
}

void CollectorPanel::ShowPicture(bool subscribed) {
  // ShowState clears m_clickable while the VIP's subscription is unknown, so neither the smoke and
  // disabled icon nor the brightness is shown then. An ordinary collector never shows them.
  const bool vipLooks = m_isVip && m_clickable;
  m_collectorSmokeParticles->SetActive(vipLooks && !subscribed);
  m_vipCollectorDisabledIcon->SetActive(vipLooks && !subscribed);
  m_collectorBrightnessParticles->SetActive(vipLooks && subscribed);

  SpriteRef picture;
  if (!subscribed) {
    picture = m_assetService->GetGeneratorCharacterSprite(m_resource + std::string(COLLECTOR_RESOURCE_DISABLED_APPEND),
                                                          false);
  }
  // Also covers a disabled picture that does not exist: the normal one takes its place.
  m_visualPreview->SetSprite(picture ? picture : m_assetService->GetGeneratorCharacterSprite(m_resource, false));
  m_visualPreview->SetNativeSize();
}

void CollectorPanel::ShowState() {
  Node& button = m_collectButton->node();
  m_produceStateContainer->SetActive(false);
  m_waitToCollectStateContainer->SetActive(false);
  // The idle punch loops forever, so the old one has to be ended here or each state change would
  // add another to the same button.
  app().tweens().CompleteAll(button.lifetime());
  if (m_isVip) {
    const auto subscribed = IsSubscribed();
    m_clickable = subscribed.has_value();
    ShowPicture(subscribed == true);
    // Both containers were hidden above, so an unsubscribed or unknown VIP shows neither progress
    // nor a collect button.
    if (subscribed != true) return;
  }

  const auto state = m_entity->generatorStateType();
  m_produceStateContainer->SetActive(state == cranwork::GeneratorStateType::Produce);
  if (state != cranwork::GeneratorStateType::WaitToCollect) return;
  button.SetScale(m_collectButtonOriginalLocalScale);
  PunchScale(button, m_collectIdlePunch, {m_collectIdleDuration, m_collectIdleVibrato})
      .SetEase(m_collectIdleEase)
      .SetLoops(Tween::kForever);
  m_waitToCollectStateContainer->SetActive(true);
}

bool CollectorPanel::TryCollectReward() {
  // The subscription is tested first, so Collect is never called for a VIP without one. False
  // tells OnInformationClick that the click is still free to open a screen.
  if ((m_isVip && IsSubscribed() != true) || !m_entity->Collect(1)) return false;

  const auto given = m_entity->currentCurrencyIdGiven();
  std::shared_ptr<cranwork::Reward> reward;
  if (m_entity->isGacha()) {
    // A gacha collector must carry this type of balance data, since a failed cast to a reference
    // throws std::bad_cast.
    const auto& balance = dynamic_cast<const OrvikCollectorBalanceData&>(m_entity->collectorBalanceData());
    reward = m_rewardManager->GetReward(balance._payoutRewardId);
  }
  const auto* trunk = reward ? dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData()) : nullptr;
  if (trunk) m_gachaService->ShowTrunk({trunk->_resource, given, reward});
  for (const auto& [currencyId, amount] : given) {
    // The trunk is given the whole payout to present, so the explosions play only without it. The
    // analytics signal is sent for each currency either way.
    if (!trunk) m_explosionService->DoCurrencyExplosion(currencyId, m_collectButton->node(), amount);
    app().signalBus().Fire(OnAnalyticsSourceSignal{
        {currencyId, static_cast<float>(amount), AnalyticsItemType::Collector, m_entity->modifiableId()}});
  }
  return true;
}

void CollectorPanel::OnInformationClick() {
  if (TryCollectReward()) return;
  if (!m_isVip) {
    app().signalBus().Fire(OpenUpgradeCollectorScreenSignal{m_upgradeableCurrency});
  } else if (m_clickable) {
    // After ShowState, m_clickable is true for the VIP only if IsSubscribed had an answer, which
    // requires the service to exist.
    m_subscription->ShowSubscriptionScreen(*this);
  }
}

void CollectorPanel::OnBuyButtonClick() {
  // Does nothing before Show has set the entity, and a failed purchase leaves the card untouched.
  if (m_entity && m_entity->Buy()) m_upgradeableCurrency->Add(0);
}

}  // namespace qf::game
