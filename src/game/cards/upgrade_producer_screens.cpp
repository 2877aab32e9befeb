/*
 * Draws the upgrade screens of generators and collectors and carries out the upgrade or, for a
 * collector, the purchase. Each Populate finds the entity behind the card, lets the shared base
 * draw the card and the button, and adds its own part; the base's button calls back into the
 * subclass's UpgradeCard. The base's m_countdown holds the running payout timer and has to be
 * ended before another state is drawn over it. TryUpgradeCard and LacksOnlySoftCurrency stand
 * apart from the screens, and the character screen upgrades through the former as well.
 */
#include "game/cards/upgrade_producer_screens.h"

#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/hud/tabs.h"
#include "game/model/game_signals.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/item_list.h"
#include "game/ui/widgets/goal_progress_bar.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kMaxLevelKey = "screen.upgrade_generator.max_level";

std::string CycleText(Millis duration) { return ToDisplayableDateTime(duration, 2, false); }

}  // namespace

// False when there is no next level to ask about, true when its list of requirements is empty. If
// a level asks for 10 copies and 500 soft currency, a player with the copies and no soft currency
// gets true; one whose copies do not suffice gets false, however much soft currency there is.
bool LacksOnlySoftCurrency(const cranwork::UpgradeableCurrency& card, const cranwork::Currency& softCurrency,
                           const cranwork::CurrencyManager& currencies) {
  const auto* requirements = card.GetNextUpgradeRequirement();
  return requirements && std::ranges::all_of(*requirements, [&](const cranwork::UpgradeRequirement& requirement) {
           return requirement._requirementId == softCurrency.staticDataId() ||
                  requirement.CanUpgrade(currencies.GetCurrencyAmount(requirement._requirementId));
         });
}

bool TryUpgradeCard(cranwork::UpgradeableCurrency& card, bool free, cranwork::Currency& softCurrency,
                    const cranwork::CurrencyManager& currencies) {
  if (free && LacksOnlySoftCurrency(card, softCurrency, currencies)) {
    // The whole price is given, not just the shortfall: with a price of 500 and a balance of 200,
    // the balance is 700 when Upgrade runs. The lower bound of zero keeps a negative requirement
    // from taking currency away.
    softCurrency.Add(std::max(0.0, GetCurrencyRequirementForUpgrade(card, softCurrency)));
  }
  return !card.Upgrade();
}

void UpgradeBaseCollectorScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_nameText", m_nameText);
  f("m_levelText", m_levelText);
  f("m_picture", m_picture);
  f("m_progressBar", m_progressBar);
  f("m_payoutText", m_payoutText);
  f("m_payoutIcon", m_payoutIcon);
  f("m_durationText", m_durationText);
  f("m_nextPayoutText", m_nextPayoutText);
  f("m_stageAttributesContainer", m_stageAttributesContainer);
  f("m_bonusContainer", m_bonusContainer);
  f("m_bonusItemTemplate", m_bonusItemTemplate);
  f("m_upgradeButton", m_upgradeButton);
  f("m_priceIcon", m_priceIcon);
  f("m_priceText", m_priceText);
  f("m_goToAllActivitiesButton", m_goToAllActivitiesButton);
  f("m_upgradeSound", m_upgradeSound);
  f("m_navigationSound", m_navigationSound);
}

MultiColorButton& UpgradeBaseCollectorScreen::UpgradeButton() const { return *m_upgradeButton; }

void UpgradeBaseCollectorScreen::OnInit() {
  // UpgradeCard is virtual, so the tap runs the subclass's upgrade.
  m_upgradeButton->SetListener([this] { UpgradeCard(); });
  OnClick(m_goToAllActivitiesButton, [this] {
    m_audioManager->PostEvent(m_navigationSound);
    app().signalBus().Fire(PressMenuTabSignal{MenuTab::GENERATORS});
    Hide();
  });
}

// Zero at the top level, where the requirement is not asked for, and never below zero.
double UpgradeBaseCollectorScreen::SoftCurrencyPrice() const {
  if (card().isMaxLevel()) return 0;
  return std::max(0.0, GetCurrencyRequirementForUpgrade(card(), *m_currencyService->SoftCurrency()));
}

// Fills m_generatorBonusItems with an item for each modifier, in the same order.
// UpgradeCollectorScreen::Populate indexes that list by modifier, so it has to call this first.
void UpgradeBaseCollectorScreen::ShowCard(SpriteRef picture) {
  m_nameText->SetText(m_i18n->GetCurrencyName(card().currencyData()));
  m_levelText->SetText(m_i18n->Get("screen.upgrade_generator.level", ToDisplayableLevel(card())));
  m_picture->SetSprite(picture ? picture : m_assetService->GetCurrencySprite(card().currencyData()));
  // Offered only to a player who came from the town, and only if the generators' tab has a screen
  // to go to.
  m_goToAllActivitiesButton->node().SetActive(data().isWorld && HasTabScreen(container(), MenuTab::GENERATORS));
  ShowCardProgress();

  const auto& modifiers = card().modifierDatas();
  // Has to come before the loop, which indexes the items by modifier.
  ShowItems(modifiers.size(), m_generatorBonusItems, *m_bonusContainer, *m_bonusItemTemplate);
  for (std::size_t i = 0; i < modifiers.size(); ++i) {
    m_generatorBonusItems[i]->SetGeneratorInfo(modifiers[i], card().modifierDataIndex());
  }
}

void UpgradeBaseCollectorScreen::ShowCardProgress() {
  const auto required = CardsForNextLevel(card(), *m_currencyManager);
  // The bar stops at full while the text keeps the real count: 3 copies of 10 fill it to 0.3, and
  // 12 of 10 fill it to 1. Without a next level there is no number to divide by, so the bar is
  // full and the text says so.
  m_progressBar->SetProgress(required ? static_cast<float>(std::min(card().Get() / *required, 1.0)) : 1);
  m_progressBar->SetText(required ? ToDisplayableStringFloor(card().Get()) + "/" + ToDisplayableString(*required)
                                  : m_i18n->Get(kMaxLevelKey));
}

void UpgradeBaseCollectorScreen::ShowUpgradeButton(bool shown, bool enabled, std::string price) {
  m_upgradeButton->node().SetActive(shown);
  m_priceIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->SoftCurrency()->currencyData()));
  m_priceText->SetText(std::move(price));
  if (enabled) {
    m_upgradeButton->SetBase();
  } else {
    // A disabled button still answers a tap, with the offer of what is missing.
    m_upgradeButton->SetDisabled([this] { ShowBuyMissingItems(); });
  }
}

// The offer is optional. When it is bound, the upgrade is tried again once the player has bought;
// otherwise a floating text says that the currency does not suffice.
void UpgradeBaseCollectorScreen::ShowBuyMissingItems() {
  if (m_missingItems) {
    m_missingItems->Show(card(), lifetime().Guard([this] { UpgradeCard(); }));
  } else {
    m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.not_enough_currency")});
  }
}

// Shows the time to the next payout, or that it is ready. It ends the previous countdown first, so
// that two timers never write to the same text. Both callbacks are guarded by m_countdown, and
// ending that also stops the timer.
void UpgradeBaseCollectorScreen::StartCountdown(const cranwork::BaseCollectorEntity& producer) {
  m_countdown.End();
  const auto ready = [this] { m_nextPayoutText->SetText(m_i18n->Get("screen.upgrade_generator.ready_to_collect")); };
  const auto tell = [this](int left) {
    // The timer counts in seconds and the format takes milliseconds, so 90 left becomes 90000.
    m_nextPayoutText->SetText(ToDisplayableDateTime(Millis{left} * 1000, 2, true));
  };
  const auto seconds = static_cast<float>(std::ceil(GetRemainingDuration(producer) / 1000));
  // Nothing is left to count, so no timer is started.
  if (producer.IsBought() && producer.CanCollect()) return ready();
  RoutineHandle timer = m_routiner->DoCountdownTimer(seconds, m_countdown.Guard(ready), m_countdown.Guard(tell));
  m_countdown += Subscription([timer]() mutable { timer.Stop(); });
}

bool UpgradeBaseCollectorScreen::TryUpgrade(bool free) {
  const bool upgraded = TryUpgradeCard(card(), free, *m_currencyService->SoftCurrency(), *m_currencyManager);
  // Redraws whatever the outcome, as a free attempt may have changed the balance.
  Refresh();
  return upgraded;
}

void UpgradeBaseCollectorScreen::LeaveAfterUpgrade() {
  app().signalBus().Fire(UpgradeElementEvent{});
  m_audioManager->PostEvent(m_upgradeSound);
  // Hidden before the tab changes, and before the subclasses show their own feedback, which they
  // do after this method returns.
  Hide();
  app().signalBus().Fire(PressMenuTabSignal{MenuTab::HOME});
}

void UpgradeGeneratorScreen::Describe(Fields& f) {
  UpgradeBaseCollectorScreen::Describe(f);
  f("m_cardView", m_cardView);
  f("m_perSecondTitle", m_perSecondTitle);
  f("m_perSecondText", m_perSecondText);
  f("m_nextMilestone", m_nextMilestone);
  f("m_nextMultiplier", m_nextMultiplier);
  f("m_generatorInfoDetailsButton", m_generatorInfoDetailsButton);
}

// Redraws at once when the screen is open, since both the price text and the state of the button
// depend on the flag.
void UpgradeGeneratorScreen::SetFree() {
  m_isFree = true;
  if (IsShown()) Refresh();
}

void UpgradeGeneratorScreen::OnInit() {
  // Without the base's part, the upgrade button would have no listener.
  UpgradeBaseCollectorScreen::OnInit();
  OnClick(m_generatorInfoDetailsButton, [this] {
    m_audioManager->PostEvent(m_navigationSound);
    // The bonuses may have changed while the other screen was open, hence the redraw on return,
    // unless this screen has been closed meanwhile.
    m_characterBonuses->Show(data().card, lifetime().Guard([this] {
      if (IsShown() && !isHiding()) Refresh();
    }));
  });
}

std::shared_ptr<cranwork::GeneratorEntity> UpgradeGeneratorScreen::FindGenerator() const {
  const auto& stage = m_content->currentStage();
  return stage ? FindEntityByUpgradeableCurrency(*stage, card()) : nullptr;
}

void UpgradeGeneratorScreen::Populate() {
  // Ended here and not just in StartCountdown, because an automated generator, or one that the
  // stage does not have, never gets that far, and an old timer would go on writing over the text.
  m_countdown.End();
  ShowCard(m_assetService->GetGeneratorMiniatureSprite(card().currencyData()));
  m_cardView->SetData({.currency = data().card});
  m_payoutIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->IdleCurrency()->currencyData()));
  // Hidden when nobody has bound the list of characters, which is why the click handler in OnInit
  // uses it without a check.
  m_generatorInfoDetailsButton->node().SetActive(static_cast<bool>(m_characterBonuses));

  const auto generator = FindGenerator();
  // Cycle and milestone details need a generator in the stage; without one, the payout and
  // duration say that they are not available.
  m_stageAttributesContainer->SetActive(generator != nullptr);
  if (generator) {
    ShowEarnings(*generator);
    ShowNextTarget(*generator);
  } else {
    m_payoutText->SetText(m_i18n->Get("upgradeablecurrency.not_available"));
    m_durationText->SetText(m_i18n->Get("upgradeablecurrency.not_available"));
  }
  const bool shown = card().obtained() && !card().isMaxLevel();
  // The gift also enables the button when soft currency is all that is missing. With a price of
  // 500, a balance of 0 and everything else at hand, the button is disabled without the gift and
  // enabled with it. While copies are missing it stays disabled, though the price still reads as
  // free.
  const bool enabled =
      card().CanUpgrade() ||
      (m_isFree && LacksOnlySoftCurrency(card(), *m_currencyService->SoftCurrency(), *m_currencyManager));
  ShowUpgradeButton(shown, shown && enabled,
                    m_isFree ? m_i18n->Get("store.cost_free") : ToDisplayableStringCeil(SoftCurrencyPrice()));
}

// An automated generator shows a rate and starts no countdown; any other hides the rate and counts
// down to its payout.
void UpgradeGeneratorScreen::ShowEarnings(const cranwork::GeneratorEntity& generator) {
  const bool automated = generator.generatorStateType() == cranwork::GeneratorStateType::AutoCollect;
  m_payoutText->SetText(ToDisplayableString(generator.payout()));
  m_durationText->SetText(CycleText(generator.duration()));
  m_perSecondTitle->SetText(
      m_i18n->Get(automated ? "screen.upgrade_generator.pop_per_second" : "screen.upgrade_generator.not_automated"));
  m_perSecondText->node().SetActive(automated);
  if (automated) {
    // The entity gives its rate per millisecond: 0.002 is shown as 2 per second.
    m_perSecondText->SetText(ToDisplayableString(generator.payoutCurrencyPerMillisecond() * 1000));
    m_nextPayoutText->SetText(m_i18n->Get("screen.upgrade_generator.automated"));
  } else {
    StartCountdown(generator);
  }
}

// The number of targets hit is also the index of the next one. If that target is 25 units and the
// generator has 18, the text asks for 7 more. Past the last target it says that the maximum is
// reached.
void UpgradeGeneratorScreen::ShowNextTarget(const cranwork::GeneratorEntity& generator) {
  const auto& saved = generator.generatorEntitySavedData();
  const auto& targets = generator.generatorUnitTargetSequence();
  const int hit = saved.generatorUnitTargetHit();
  m_nextMilestone->SetText(hit < targets.size()
                               ? m_i18n->Get("screen.upgrade_generator.friends",
                                             targets.GetGeneratorUnitTargetAmount(hit) - saved.generatorUnit())
                               : m_i18n->Get(kMaxLevelKey));

  const auto& modifiers = generator.modifierDatas();
  const int index = generator.modifierDataIndex();
  // Only the first modifier is used here. An index of -1 still leaves the first amount to come, so
  // it is the next index that is checked against the end of the list.
  if (modifiers.empty() || index + 1 >= std::ssize(modifiers.front()._amounts)) {
    return m_nextMultiplier->SetText(m_i18n->Get(kMaxLevelKey));
  }
  // The text tells how much the next level multiplies the present bonus, not the total. With
  // amounts of 2 and 6, index 0 gives 6 / 2 = 3; at index -1 nothing applies yet, so 1 stands in
  // and the result is 2.
  const double now = index >= 0 ? modifiers.front().GetAmount(index) : 1;
  m_nextMultiplier->SetText("x" + ToDisplayableString(modifiers.front().GetAmount(index + 1) / now, true));
}

void UpgradeGeneratorScreen::UpgradeCard() {
  // The gift is kept for later while anything else is missing.
  if (!TryUpgrade(m_isFree)) return;
  // Used up only after the attempt has succeeded, so a gift that could not be used stays for the
  // next one.
  m_isFree = false;
  LeaveAfterUpgrade();
  // One that the stage has is celebrated in the town.
  if (!FindGenerator()) m_screens->Open<UpgradingCurrencyScreen>({.generatorCurrency = data().card});
}

void UpgradeCollectorScreen::Describe(Fields& f) {
  UpgradeBaseCollectorScreen::Describe(f);
  f("m_levelContainer", m_levelContainer);
  f("m_lockedContainer", m_lockedContainer);
  f("m_unlockButton", m_unlockButton);
  f("m_unlockText", m_unlockText);
  f("m_unlockProgressBar", m_unlockProgressBar);
  f("m_unlockPriceContainer", m_unlockPriceContainer);
  f("m_unlockPriceIcon", m_unlockPriceIcon);
  f("m_unlockPriceText", m_unlockPriceText);
  f("m_feedbackCameraSpeed", m_feedbackCameraSpeed);
}

void UpgradeCollectorScreen::Populate() {
  // Kept in a member because ShowUnlockProgress and Unlock work on it later, without looking it up
  // or checking it again.
  m_collectorEntity = FindCollectorEntityByUpgradeableCurrency(*m_content, card());
  if (!m_collectorEntity) throw Error("The card belongs to no collector");
  const cranwork::CollectorEntity& collector = *m_collectorEntity;

  ShowCard(m_assetService->GetGeneratorCharacterSprite(GetResourceFromCurrencyData(card().currencyData()), false));
  const auto& modifiers = card().modifierDatas();
  for (std::size_t i = 0; i < modifiers.size(); ++i) {
    // Bonuses on the payout show the icon of what this collector pays. The match is on part of the
    // category id, so a new category with "payout" in its name gets the icon too.
    if (modifiers[i]._modifierCategoryId.find("payout") != std::string::npos) {
      m_generatorBonusItems[i]->SetCurrencyIcon(collector);
    }
  }
  m_payoutIcon->SetSprite(m_assetService->GetCollectorPayoutIcon(collector));
  m_payoutText->SetText(ToDisplayableStringFloor(collector.payout()));
  // One that has never run has no duration of its own yet.
  constexpr Millis kUnsetDuration = 10;
  // A duration of 10 or less falls back to the balance data's base duration; 11 is already taken
  // as the collector's own.
  m_durationText->SetText(CycleText(collector.duration() > kUnsetDuration
                                        ? collector.duration()
                                        : collector.baseCollectorBalanceData().baseDuration()));

  const bool bought = collector.IsBought();
  // A collector not yet bought has the unlock part in place of the upgrade button, the level, the
  // bonuses and the cycle.
  const bool upgradeable = bought && !card().isMaxLevel();
  ShowUpgradeButton(upgradeable, upgradeable && card().CanUpgrade(),
                    ToDisplayableStringCeil(SoftCurrencyPrice(), true));
  m_lockedContainer->SetActive(!bought);
  m_levelContainer->SetActive(bought);
  GeneratorBonusContainer().SetActive(bought);
  m_stageAttributesContainer->SetActive(bought);
  if (bought) {
    StartCountdown(collector);
  } else {
    ShowUnlockProgress();
  }
}

// Either the price with an active button, or the progress towards it with a disabled one whose tap
// explains why.
void UpgradeCollectorScreen::ShowUnlockProgress() {
  const bool canBuy = m_collectorEntity->CanBuy();
  const double cost = m_collectorEntity->costToBuy();
  const auto currency = m_currencyManager->GetCurrency(m_collectorEntity->baseCollectorBalanceData()._buyCurrencyId);
  m_unlockProgressBar->node().SetActive(!canBuy);
  m_unlockPriceContainer->SetActive(canBuy);
  m_unlockText->SetText(
      m_i18n->Get(canBuy ? "screen.upgrade_collector.unlock_collector" : "screen.upgrade_collector.unlock_progress"));
  if (canBuy) {
    m_unlockButton->SetListener([this] { Unlock(); });
    m_unlockButton->SetBase();
    m_unlockPriceIcon->SetSprite(m_assetService->GetCurrencyIcon(currency->currencyData()));
    m_unlockPriceText->SetText(ToDisplayableString(cost));
  } else {
    m_unlockButton->SetDisabled(
        [this] { m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.not_enough_currency")}); });
    m_unlockProgressBar->SetText(ToDisplayableStringFloor(currency->Get()) + "/" + ToDisplayableString(cost));
    // With 30 of 120 the bar stands at 0.25. A balance at or above the cost gives 1 without
    // dividing, which also covers a cost of zero.
    m_unlockProgressBar->SetProgress(currency->Get() < cost ? static_cast<float>(currency->Get() / cost) : 1);
  }
}

void UpgradeCollectorScreen::Unlock() {
  // A purchase that fails changes nothing, and the screen stays open.
  if (!m_collectorEntity->Buy()) return;
  m_audioManager->PostEvent(m_upgradeSound);
  // As when it is bought in the town: any change makes its card count as obtained, so that its bonus applies.
  card().Add(0);
  // Closes the whole stack, not just this screen, so that the town and the camera move below can
  // be seen.
  m_screens->HideAllScreens();
  app().signalBus().Fire(PressMenuTabSignal{MenuTab::HOME});
  // A collector without a panel in the town skips the camera move; the text is shown either way.
  if (const auto* panel = m_panels->CollectorPanels.Find(m_collectorEntity->collectorData().id())) {
    m_pardelCamera->MoveToObject((*panel)->node(), 0.1f, m_feedbackCameraSpeed);
  }
  m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.unlocked_collector_feedback")});
}

void UpgradeCollectorScreen::UpgradeCard() {
  if (!TryUpgrade()) return;
  LeaveAfterUpgrade();
  // Comes after leaving, so that the text appears over the home tab.
  m_floatingTexts->Create({m_i18n->Get("floating_text.upgrade_collector_feedback")});
}

}  // namespace qf::game
