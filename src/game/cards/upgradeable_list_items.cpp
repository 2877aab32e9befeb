/*
 * Draws the entries of two lists, one for characters and one for generators and collectors, from
 * the cards in the currency manager. A character entry gets its character in SetCharacter;
 * UpdateInformations then counts the obtained costumes, picks the card to show and refreshes the
 * card view, badge and button. A generator or collector entry gets its card and entity in Setup,
 * which ties a redraw to upgrades of that card; OnUpdate then repaints picture, progress,
 * earnings, button and automation from m_card, m_cardData and m_entity. Clicks that cannot open an
 * upgrade screen play the locked sound instead.
 */
#include "game/cards/upgradeable_list_items.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/cards/character_upgrades.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/hud/notification_manager.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/goal_progress_bar.h"

namespace qf::game {
namespace {

using cranwork::UpgradeableCurrency;

// An empty id yields null without asking the manager, so one null check in the caller covers a
// character with no worn costume as well as a failed lookup.
std::shared_ptr<UpgradeableCurrency> CardOf(const cranwork::CurrencyManager& currencies, std::string_view id) {
  return id.empty() ? nullptr : currencies.GetUpgradeableCurrency(id);
}

}  // namespace

void UpgradeableCharacterItem::Describe(Fields& f) {
  f("m_costumeIcon", m_costumeIcon);
  f("m_costumeAmountText", m_costumeAmountText);
  f("m_button", m_button);
  f("m_buttonBackground", m_buttonBackground);
  f("m_buttonText", m_buttonText);
  f("m_cardViewContainer", m_cardViewContainer);
  f("m_clickSound", m_clickSound);
  f("m_lockedSound", m_lockedSound);
}

CardView* UpgradeableCharacterItem::cardView() const { return m_cardView.get(); }

void UpgradeableCharacterItem::OnCreated() {
  // The button is optional here; an entry without one still shows its card but never reaches
  // OnButtonClick.
  if (m_button) lifetime() += m_button->onClick().Subscribe([this] { OnButtonClick(); });
}

void UpgradeableCharacterItem::OnEnabled() {
  // Ending the old subscription first keeps a repeated enable from leaving two handlers active.
  m_whileActive.End();
  m_whileActive += m_eventManager->Subscribe<cranwork::CurrencyObtainedEvent>([this](const auto& event) {
    const auto* card = dynamic_cast<const UpgradeableCurrency*>(event.currency().get());
    if (!card || !m_character) return;
    const auto& ids = m_character->characterData()._associatedCurrencyIds;
    // Only the flag changes, nothing is redrawn. It is enough for OnButtonClick to open the
    // upgrade screen at once; counts, badge and card follow at the next UpdateInformations.
    if (std::ranges::find(ids, card->staticDataId()) != ids.end()) m_anyCostumeObtained = true;
  });
}

// Needs a character that is not null, since its data is read right away. This prepares the badge
// and button background only; the card and its view are chosen by UpdateInformations.
void UpgradeableCharacterItem::SetCharacter(std::shared_ptr<cranwork::Character> character, bool showButtonBackground) {
  m_character = std::move(character);
  // Kept because UpdateInformations decides again whether the background shows, and must not show
  // it where the list asked for none.
  m_buttonBackgroundEnabled = showButtonBackground;
  m_anyCostumeObtained = false;
  m_costumeIcon->node().SetActive(false);
  if (m_buttonBackground) m_buttonBackground->node().SetActive(showButtonBackground);
  for (const std::string& id : m_character->characterData()._associatedCurrencyIds) {
    if (const auto card = CardOf(*m_currencyManager, id); card && card->obtained()) CostumeValuesUpdate(*card);
  }
  CostumeIconUpdate();
}

// Adds one card to the running totals, ignoring cards that are not obtained. UpdateInformations
// zeroes the totals before its loop, so that repeated refreshes do not count a costume twice.
void UpgradeableCharacterItem::CostumeValuesUpdate(const UpgradeableCurrency& card) {
  if (!card.obtained()) return;
  m_anyCostumeCanUpgrade = m_anyCostumeCanUpgrade || card.CanUpgrade();
  m_anyCostumeObtained = true;
  ++m_costumeAmountObtained;
  if (m_notificationManager && m_notificationManager->HasNewNotification(card.staticDataId())) ++m_newCostumeAmount;
}

void UpgradeableCharacterItem::CostumeIconUpdate() {
  // The badge counts the costumes besides the one on show. With three obtained it reads 2; with
  // one or none it stays hidden.
  const bool shown = m_costumeAmountObtained > 1;
  m_costumeIcon->node().SetActive(shown);
  if (!shown) return;
  m_costumeAmountText->SetText(std::to_string(m_costumeAmountObtained - 1));
  // A new costume outranks a possible upgrade, which outranks the default icon, so one new and one
  // upgradeable costume give the "new" icon.
  m_costumeIcon->SetSprite(m_assetService->GetCostumeIcon(m_newCostumeAmount > 0   ? "new"
                                                          : m_anyCostumeCanUpgrade ? "upgrade"
                                                                                   : "default"));
}

void UpgradeableCharacterItem::UpdateInformations() {
  m_costumeAmountObtained = 0;
  m_newCostumeAmount = 0;
  m_anyCostumeCanUpgrade = false;
  m_anyCostumeObtained = false;
  const auto& ids = m_character->characterData()._associatedCurrencyIds;
  for (const std::string& id : ids) {
    if (const auto card = CardOf(*m_currencyManager, id)) CostumeValuesUpdate(*card);
  }
  CostumeIconUpdate();

  const std::string worn = WornCostumeId(*m_character);
  m_card = CardOf(*m_currencyManager, worn);
  // The worn costume stays on show if it is obtained, or if no costume is. Otherwise the first
  // obtained one in the order of the character's ids takes its place.
  if ((!m_card || !m_card->obtained()) && m_anyCostumeObtained) {
    for (const std::string& id : ids) {
      const auto card = CardOf(*m_currencyManager, id);
      if (!card || !card->obtained()) continue;
      // The change is announced only if it replaces a worn costume. With an empty worn id the card
      // is merely shown and no event goes out.
      if (!worn.empty()) m_eventManager->Send<CharacterCostumeChangedEvent>(m_character, id);
      m_card = card;
      break;
    }
  }
  if (!m_card) return;

  CardViewData data{.currency = m_card, .shouldShowInfo = true};
  // The view is created on the first refresh that finds a card and reused afterwards, under the
  // container if there is one, else under this node.
  if (m_cardView) {
    m_cardView->SetData(std::move(data));
  } else {
    m_cardView =
        &CardView::Create(m_cardViewContainer ? *m_cardViewContainer : node(), CardViewType::Big, std::move(data));
  }
  // Has to come after the view has its data, because the button's wording depends on the view's
  // CanUpgrade.
  ShowButton();
  if (!m_card->obtained()) {
    if (m_anyCostumeObtained) m_cardView->Refresh(CardViewColor::FORCE_GRAY_SCALE);
    m_cardView->SetUpLevelInformation(false);
  }
  if (m_buttonBackground) {
    // Both conditions must hold: the card is within reach, by being available or through any
    // obtained costume, and the list asked for a background in SetCharacter.
    m_buttonBackground->node().SetActive((m_card->available() || m_anyCostumeObtained) && m_buttonBackgroundEnabled);
  }
}

// Requires m_card and m_cardView to be set, which UpdateInformations ensures before the call. Text
// and colour come from the same flag and so cannot disagree: blue with details, green with
// upgrade.
void UpgradeableCharacterItem::ShowButton() {
  if (!m_buttonBackground || !m_buttonText) return;
  const bool details = !m_cardView->CanUpgrade() || m_card->isMaxLevel();
  m_buttonText->SetText(m_i18n->Get(details ? "button.details" : "button.upgrade"));
  m_buttonBackground->SetSprite(m_assetService->GetButtonSprite(details ? "blue" : "green"));
}

void UpgradeableCharacterItem::OnButtonClick() {
  if (!m_card) return;
  // One obtained costume is enough to open the screen, even if the shown card is not available.
  // Without an upgrades service the click falls through to the locked answer.
  if ((m_card->available() || m_anyCostumeObtained) && m_upgrades) {
    m_audioManager->PostEvent(m_clickSound);
    m_upgrades->OpenUpgradeScreen(m_card);
    return;
  }
  m_audioManager->PostEvent(m_lockedSound);
  if (const auto* record = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&m_card->currencyData())) {
    // An empty _availableAt selects the general text; a filled one selects the text for a locked
    // character.
    m_floatingTexts->Create({m_i18n->Get(record->_availableAt.empty() ? "floating_text.character_view"
                                                                      : "floating_text.character_locked")});
  }
}

void UpgradeableBaseCollectorItem::Describe(Fields& f) {
  f("m_notObtainedColor", m_notObtainedColor);
  f("m_obtainedColor", m_obtainedColor);
  f("m_button", m_button);
  f("m_upgradeButton", m_upgradeButton);
  f("m_upgradeButtonText", m_upgradeButtonText);
  f("m_detailsButton", m_detailsButton);
  f("m_soundEvent", m_soundEvent);
  f("m_lockedSound", m_lockedSound);
  f("m_generatorImage", m_generatorImage);
  f("m_generatorIcon", m_generatorIcon);
  f("m_nameText", m_nameText);
  f("m_purpleLevelText", m_purpleLevelText);
  f("m_greenLevelText", m_greenLevelText);
  f("m_levelBubble", m_levelBubble);
  f("m_levelUpArrow", m_levelUpArrow);
  f("m_lockedIcon", m_lockedIcon);
  f("m_progressSlider", m_progressSlider);
  f("m_lockedImage", m_lockedImage);
  f("m_lockedContainer", m_lockedContainer);
  f("m_infoLockedContainer", m_infoLockedContainer);
  f("m_unlockingSeasonContainer", m_unlockingSeasonContainer);
  f("m_seasonUnlockedText", m_seasonUnlockedText);
  f("m_popPerSecondHeader", m_popPerSecondHeader);
  f("m_popPerSecondValue", m_popPerSecondValue);
  f("m_automatedBox", m_automatedBox);
  f("m_notAutomatedBox", m_notAutomatedBox);
}

Button& UpgradeableBaseCollectorItem::TutorialButton() const { return *m_upgradeButton; }

void UpgradeableBaseCollectorItem::OnCreated() {
  lifetime() += m_button->onClick().Subscribe([this] { OnClick(); });
  lifetime() += m_upgradeButton->onClick().Subscribe([this] { OnClick(); });
  // Of the four buttons only this one may be absent; the others are used without a check. The
  // first three share OnClick, so card, upgrade and details clicks all lead to the same screen.
  if (m_detailsButton) lifetime() += m_detailsButton->onClick().Subscribe([this] { OnClick(); });
  lifetime() += m_notAutomatedBox->onClick().Subscribe([this] { OnNotAutomatedClick(); });
}

void UpgradeableBaseCollectorItem::Setup(std::shared_ptr<UpgradeableCurrency> card,
                                         std::shared_ptr<cranwork::BaseCollectorEntity> entity) {
  // A missing entity counts as a generator. Both casts and later checks rely on this flag to
  // choose sprites, texts and the screen to open.
  m_isGeneratorEntity = !entity || dynamic_cast<const cranwork::GeneratorEntity*>(entity.get());
  // The record is looked up before the card is moved into m_card, as the parameter is empty after
  // that. A null card or one with other data ends in the error below, before m_card is replaced.
  const auto* record = card ? dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData()) : nullptr;
  if (!record) {
    LogError("[UpgradeableBaseCollectorItem].[Setup] [m_upgradeableCurrencyData] was null.");
    return;
  }
  m_card = std::move(card);
  m_cardData = record;
  m_entity = std::move(entity);
  // An entry can be set up again with another card. Ending the earlier subscription stops upgrades
  // of the former card from redrawing it.
  m_cardUpgrades.End();
  m_cardUpgrades +=
      m_eventManager->Subscribe<cranwork::UpgradeCurrencyPlayerEvent>([this](const auto&) { OnUpdate(); }, m_card);
  OnUpdate();
}

void UpgradeableBaseCollectorItem::OnUpdate() {
  // Setup assigns m_card and m_cardData together, so this one check also covers m_cardData in the
  // steps below.
  if (!m_card) return;
  m_nameText->SetText(m_i18n->GetCurrencyName(m_card->currencyData()));
  m_generatorIcon->SetSprite(m_assetService->GetCurrencyIcon(m_card->currencyData()));
  // Locked means there is no entity and the card's stage is not behind the current one. At current
  // stage 3, a card of stage 3 or 5 without an entity is locked, while one of stage 2 shows its
  // normal picture.
  ShowPreview(!m_entity && GetAvailableAtStage(*m_cardData) >= m_content->currentStageIndex());
  ShowLevelProgression();
  ShowProduction();
  ShowButton();
  ShowAutomation();
}

void UpgradeableBaseCollectorItem::ShowPreview(bool locked) {
  // The obtained colour needs both an unlocked preview and an obtained card; picture and icon
  // share the tint.
  const Color tint = !locked && m_card->obtained() ? m_obtainedColor : m_notObtainedColor;
  m_generatorImage->SetColor(tint);
  m_generatorIcon->SetColor(tint);
  m_lockedContainer->SetActive(locked);
  m_infoLockedContainer->SetActive(locked);
  m_generatorImage->node().SetActive(!locked);
  if (!locked) {
    m_generatorImage->SetSprite(
        m_isGeneratorEntity
            ? m_assetService->GetGeneratorMiniatureSprite(m_card->currencyData())
            : m_assetService->GetGeneratorCharacterSprite(GetResourceFromCurrencyData(m_card->currencyData()), false));
    return;
  }
  const bool mainGame = IsMainGame(m_content.get());
  m_unlockingSeasonContainer->SetActive(mainGame);
  // Each building that is still to come shows its own outline; the shared picture serves one that has none.
  const std::string own = GetResourceFromCurrencyData(m_card->currencyData()) + "_miniature_locked";
  SpriteRef picture = m_assetService->FindLockedGeneratorImage(own, !mainGame);
  m_lockedImage->SetSprite(picture ? picture
                                   : m_assetService->GetLockedGeneratorImage("generator_miniature_locked", !mainGame));
  // The stage number is padded to two digits, so stage 7 reads 07.
  m_seasonUnlockedText->SetText(Format("{0:00}", GetAvailableAtStage(*m_cardData)));
}

// True only for a collector that exists but has not been bought. Generators, including those
// without an entity, never count as locked here.
bool UpgradeableBaseCollectorItem::IsCollectorLocked() const {
  return !m_isGeneratorEntity && m_entity && !m_entity->IsBought();
}

// The bar has three meanings, tested in this order: full at maximum level, money towards the price
// of a collector not yet bought, and otherwise card copies towards the next level.
void UpgradeableBaseCollectorItem::ShowLevelProgression() {
  if (m_card->isMaxLevel()) {
    m_progressSlider->SetText(m_i18n->Get("screen.upgrade_generator.max_level"));
    m_progressSlider->SetProgress(1);
    return;
  }
  if (IsCollectorLocked()) {
    const auto& balance = m_entity->baseCollectorBalanceData();
    const auto currency = m_currencyManager->GetCurrency(balance._buyCurrencyId);
    const double owned = currency ? currency->Get() : 0;
    const double cost = m_entity->costToBuy();
    // The text rounds the owned amount down while the bar keeps the fraction: 7.9 of 10 reads 7/10
    // and fills to 0.79. A price of zero fills the bar instead of dividing by zero.
    m_progressSlider->SetText(ToDisplayableString(std::floor(owned)) + "/" + ToDisplayableString(cost));
    m_progressSlider->SetProgress(cost > 0 ? static_cast<float>(owned / cost) : 1);
    return;
  }
  double owned = 0;
  double required = 0;
  if (const auto* requirements = m_card->GetNextUpgradeRequirement()) {
    for (const cranwork::UpgradeRequirement& requirement : *requirements) {
      const auto currency = m_currencyManager->GetCurrency(requirement._requirementId);
      // Requirements paid in other currencies are skipped, as the bar counts copies of cards only.
      // If none remains, both numbers stay 0 and the bar is full.
      if (!dynamic_cast<const UpgradeableCurrency*>(currency.get())) continue;
      owned = currency->Get();
      required = requirement._requiredAmount;
    }
  }
  m_progressSlider->SetText(Format("{0}/{1}", std::floor(owned), required));
  // A level that takes no copies counts as reached.
  m_progressSlider->SetProgress(required > 0 ? static_cast<float>(owned / required) : 1);
}

void UpgradeableBaseCollectorItem::ShowProduction() {
  std::string header;
  std::string value;
  if (!m_entity) {
    header = m_i18n->Get("screen.upgrade_collector.generator_locked");
  } else if (m_isGeneratorEntity) {
    const bool automated = m_entity->generatorStateType() == cranwork::GeneratorStateType::AutoCollect;
    header =
        m_i18n->Get(automated ? "screen.upgrade_generator.pop_per_second" : "screen.upgrade_generator.not_automated");
    // The rate is per millisecond, so 0.25 becomes 250 per second. Only an automated generator
    // sets a value; in the other cases it stays empty and its text is hidden below.
    if (automated) value = ToDisplayableString(m_entity->payoutCurrencyPerMillisecond() * 1000);
  } else if (!m_entity->IsBought()) {
    header = m_i18n->Get("screen.upgrade_collector.collector_locked");
  } else {
    // One that has never run has no duration of its own yet.
    constexpr Millis kUnsetDuration = 10;
    // A duration of 10 or less counts as unset and is replaced by the base duration from the
    // balance data.
    const Millis duration = m_entity->duration() > kUnsetDuration ? m_entity->duration()
                                                                  : m_entity->baseCollectorBalanceData().baseDuration();
    header = m_i18n->Get("screen.upgrade_collector.pop_per_second", ToDisplayableStringFloor(m_entity->payout()),
                         PayoutName(), ToLongDateTime(duration, 2, false));
  }
  m_popPerSecondHeader->SetText(std::move(header));
  m_popPerSecondValue->SetText(value);
  m_popPerSecondValue->node().SetActive(!value.empty());
}

// Needs m_entity, which its caller has checked. Returns an empty name if the balance data is of
// another type or the reward is not found.
std::string UpgradeableBaseCollectorItem::PayoutName() const {
  const auto* balance = dynamic_cast<const OrvikCollectorBalanceData*>(&m_entity->baseCollectorBalanceData());
  const auto reward = balance ? m_rewardManager->GetReward(balance->_payoutRewardId) : nullptr;
  if (!reward) return {};
  if (auto* plain = dynamic_cast<cranwork::CurrencyReward*>(reward.get())) {
    // A currency reward is named after the first currency it would pay; an empty result or unknown
    // currency gives an empty name.
    const auto amounts = plain->CalculateRewards(0);
    const auto currency = amounts.empty() ? nullptr : m_currencyManager->GetCurrency(amounts.front().currencyId);
    return currency ? m_i18n->GetCurrencyName(currency->currencyData()) : std::string();
  }
  // A trunk is named by its look, as everywhere else.
  if (const auto* trunk = dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData())) {
    return m_i18n->GetTrunkName(trunk->_resource);
  }
  return m_i18n->GetRewardName(*reward);
}

void UpgradeableBaseCollectorItem::ShowButton() {
  const bool canUpgrade = m_card->CanUpgrade();
  const bool locked = IsCollectorLocked();
  m_levelBubble->SetActive(!canUpgrade && !locked);
  m_levelUpArrow->SetActive(canUpgrade && !locked);
  m_lockedIcon->SetActive(locked);
  const std::string level = ToDisplayableLevel(*m_card);
  m_greenLevelText->node().SetActive(canUpgrade && !locked);
  m_purpleLevelText->node().SetActive(!canUpgrade && !locked);
  (canUpgrade ? m_greenLevelText : m_purpleLevelText)->SetText(level);
  // Visibility depends on canUpgrade alone, the wording on the lock: a locked collector whose card
  // can be upgraded offers to unlock. The details button, if there, is shown exactly when this one
  // is not.
  m_upgradeButton->node().SetActive(canUpgrade);
  m_upgradeButtonText->SetText(m_i18n->Get(locked ? "button.unlock" : "button.upgrade"));
  if (m_detailsButton) {
    m_detailsButton->node().SetActive(!canUpgrade);
    if (auto* image = m_detailsButton->node().Get<Image>()) {
      image->SetColor(m_card->obtained() ? m_obtainedColor : m_notObtainedColor);
    }
  }
}

void UpgradeableBaseCollectorItem::ShowAutomation() {
  const auto* generator =
      m_isGeneratorEntity ? dynamic_cast<const cranwork::GeneratorEntity*>(m_entity.get()) : nullptr;
  m_automatedBox->SetActive(generator && generator->IsAutomated());
  m_notAutomatedBox->node().SetActive(generator && !generator->IsAutomated());
}

void UpgradeableBaseCollectorItem::OnClick() {
  if (!m_card) return;
  // The card decides, not the entity: an obtained card opens its screen even if the collector is
  // still to be bought. Otherwise a floating text tells whether the card is available.
  if (m_card->obtained()) {
    if (m_isGeneratorEntity) {
      m_screens->Open<UpgradeGeneratorScreen>({m_card, false});
    } else {
      m_screens->Open<UpgradeCollectorScreen>({m_card, false});
    }
    m_audioManager->PostEvent(m_soundEvent);
    return;
  }
  m_floatingTexts->Create({m_i18n->Get(m_card->available() ? "screen.upgrade_generator_item.later_this_episode"
                                                           : "screen.upgrade_generator_item.opening_soon")});
  m_audioManager->PostEvent(m_lockedSound);
}

void UpgradeableBaseCollectorItem::OnNotAutomatedClick() {
  auto generator = std::dynamic_pointer_cast<cranwork::GeneratorEntity>(m_entity);
  // The screen is about the first requirement; a generator without one has nothing to show there.
  if (!generator || generator->generatorBalanceData()._upgradeableCurrencyAutomationRequirements.empty()) return;
  // Automation may have changed while the screen was open, so the entry is redrawn once it has
  // hidden.
  m_screens->Open<UIAutomateGeneratorScreen>({std::move(generator)},
                                             {.onAfterHide = lifetime().Guard([this] { OnUpdate(); })});
}

}  // namespace qf::game
