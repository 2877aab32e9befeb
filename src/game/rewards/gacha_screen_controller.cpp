/*
 * Holds the state of one opened trunk: the roll, its rerolls, the extra reward and the friends'
 * bonus. The roll arrives already granted, so a reroll first takes it back. One list holds the
 * current roll and a second holds what the screen reveals, to which claimed extras and the
 * friends' bonus are appended. The extra reward goes in two steps, CalculateExtraReward to fix it
 * and ClaimExtraReward to grant it. Settings supply the limits and amounts, with fallbacks for
 * absent or unusable values.
 */
#include "game/rewards/gacha_screen_controller.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/model/active_content.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

using namespace cranwork;
using Amounts = GachaScreenController::Amounts;

constexpr int kDefaultExtraAmount = 25;

bool Holds(const Amounts& amounts, const CurrencyAmount& entry) {
  return std::ranges::find(amounts, entry) != amounts.end();
}

}  // namespace

GachaScreenController::GachaScreenController(Container& container, GachaScreenData roll)
    : ScreenController(container, std::move(roll)),
      m_currenciesGiven(data().currenciesGiven),
      m_allCurrenciesGiven(m_currenciesGiven) {
  LogInfo("GachaScreenController: {0}", GachaIcon());
  // The icon is logged first, so the log shows which trunk came without contents.
  if (m_currenciesGiven.empty()) throw Error("The array should have at least one element. (m_currenciesGiven)");
}

// The stage index counts from 0 and the setting from 1: index 4 is stage 5 and passes a minimum of
// 5.
bool GachaScreenController::CanReroll() const {
  return data().canReroll && data().reward &&
         m_content->currentStageIndex() + 1 >= GetMinStageToShowGachaReroll(m_settingsReader.get());
}

// Call it after CanReroll has agreed, which also checks that there is a reward to grant again.
void GachaScreenController::RerollRewards() {
  for (const auto& [id, amount] : m_currenciesGiven) m_currencyManager->RemoveCurrencyAmount(id, amount);
  Amounts others;
  // Collects the entries that did not come from the roll, which must happen before the roll is
  // replaced. With roll A 5, B 2 and a list of A 5, B 2, C 25, C 25 is kept; a new roll of D 1, E
  // 3 then makes the list E 3, D 1, C 25.
  for (const CurrencyAmount& entry : m_allCurrenciesGiven) {
    if (!Holds(m_currenciesGiven, entry) && !Holds(others, entry)) others.push_back(entry);
  }

  m_currenciesGiven = m_gachaService->GrantAgain(data().reward);

  // A second roll is revealed last entry first.
  m_allCurrenciesGiven.assign(m_currenciesGiven.rbegin(), m_currenciesGiven.rend());
  m_allCurrenciesGiven.insert(m_allCurrenciesGiven.end(), others.begin(), others.end());
}

// Having calculated an extra reward ends the offer, even before it is claimed.
bool GachaScreenController::OffersExtraReward() const {
  return IsTimedTrunk() && !m_extraCurrenciesGiven && m_settingsReader->Get("gacha_extra_reward_enabled", true);
}

bool GachaScreenController::IsExtraRewardVisible() const {
  return m_settingsReader->Get("gacha_extra_reward_visible", true);
}

// Each call rolls afresh and replaces the stored result. Nothing is added to the balance until
// ClaimExtraReward.
const Amounts& GachaScreenController::CalculateExtraReward() {
  return m_extraCurrenciesGiven.emplace(RollExtraReward());
}

Amounts GachaScreenController::RollExtraReward() {
  const std::string type = m_settingsReader->Get("gacha_extra_reward_type", "");
  if (type == CurrencyService::kIdleCurrencyId) {
    // The amount equals one second of automated payout.
    return {{m_currencyService->IdleCurrency()->staticDataId(), AutomatedPayoutPerSecond(*m_content)}};
  }
  if (type == CurrencyService::kSoftCurrencyId || type == CurrencyService::kHardCurrencyId) {
    const double amount = m_settingsReader->GetAtLeast("gacha_extra_reward_amount", kDefaultExtraAmount, 0);
    return {{m_currencyService->GetCurrentContentCurrency(type)->staticDataId(), amount}};
  }

  // The fallback for the rest of the function: an empty type, an unknown reward or one that cannot
  // be claimed all end with this amount of soft currency.
  Amounts amounts{{m_currencyService->SoftCurrency()->staticDataId(), kDefaultExtraAmount}};
  // The default names no reward, which is not worth a lookup's report.
  if (type.empty()) return amounts;
  // In an event the content's instance id goes in front, so "bonus" in instance "ev1" is looked up
  // as "ev1_bonus".
  const std::string rewardId = m_activeContent->IsEvent() ? m_content->instanceId() + "_" + type : type;
  if (!m_staticDataManager->GetData<RewardData>(rewardId)) return amounts;
  if (const auto reward = m_rewardManager->GetReward(rewardId); reward && reward->CanClaim()) {
    // If the calculation throws, the assignment never happens and the fallback stays in place.
    RunContained([&] { amounts = reward->CalculateRewards(m_rewardManager->NextSeed()); });
  }
  return amounts;
}

// Call it once for each extra reward, since every call appends and grants again.
void GachaScreenController::ClaimExtraReward() {
  const Amounts extra = ExtraCurrenciesGiven();
  m_allCurrenciesGiven.insert(m_allCurrenciesGiven.end(), extra.begin(), extra.end());
  m_gachaService->Grant(extra, AnalyticsItemType::Advertise, kAdvertPlacement);
}

int GachaScreenController::CountedFriends(int friends) const {
  // With the default limit, 40 friends count as 25. The outer bound turns a negative count or
  // limit into 0.
  return std::max(0, std::min(friends, m_settingsReader->Get("fb_gacha_reward_friends_limit", 25)));
}

double GachaScreenController::RewardPerFriend() const {
  return m_settingsReader->GetAtLeast("fb_gacha_reward_per_friends", 1, 0);
}

double GachaScreenController::ClaimFacebookExtraReward(int friends) {
  // Capped here as well, so the caller may pass a raw count; one that is already capped does not
  // change.
  const CurrencyAmount bonus{FBFriendsBonusCurrencyData().id(), RewardPerFriend() * CountedFriends(friends)};
  m_currencyManager->AddCurrencyAmount(bonus.currencyId, bonus.currencyAmount);
  // Taken before the append, so it is the index of the bonus entry itself.
  m_facebookRewardIndex = m_allCurrenciesGiven.size();
  m_allCurrenciesGiven.push_back(bonus);
  return bonus.currencyAmount;
}

const CurrencyData& GachaScreenController::FBFriendsBonusCurrencyData() const {
  return m_currencyService->SoftCurrency()->currencyData();
}

// True keeps the cards of the roll and false keeps the rest. An id with no currency behind it
// counts as not a card.
Amounts GachaScreenController::PartOfRoll(bool cards) const {
  Amounts part = m_currenciesGiven;
  std::erase_if(part, [&](const CurrencyAmount& entry) {
    const auto currency = m_currencyManager->GetCurrency(entry.currencyId);
    return (dynamic_cast<const UpgradeableCurrency*>(currency.get()) != nullptr) != cards;
  });
  return part;
}

GachaScreenController::Line GachaScreenController::LineOf(const CurrencyAmount& entry) const {
  // Without a record the name is left empty, and the sprite lookup is given a null record.
  const auto record = m_staticDataManager->GetData<CurrencyData>(entry.currencyId);
  return {m_assetService->GetCurrencySprite(record.get()), record ? m_i18n->GetCurrencyName(*record) : std::string(),
          "x" + ToDisplayableStringFloor(entry.currencyAmount)};
}

// The friends' bonus is not part of this result, as it is appended to the reveal list alone.
Amounts GachaScreenController::GetAllCurrenciesGiven() const {
  Amounts all = m_currenciesGiven;
  for (CurrencyAmount& entry : ExtraCurrenciesGiven()) all.push_back(std::move(entry));
  return all;
}

// Sums the amounts per currency and keeps the order of first appearance: A 5, B 2, A 3 becomes A
// 8, B 2.
Amounts GachaScreenController::GetGroupedCurrenciesGiven(std::span<const CurrencyAmount> amounts) {
  Amounts sums;
  for (const CurrencyAmount& entry : amounts) {
    const auto sum = std::ranges::find(sums, entry.currencyId, &CurrencyAmount::currencyId);
    if (sum == sums.end()) {
      sums.push_back(entry);
    } else {
      sum->currencyAmount += entry.currencyAmount;
    }
  }
  return sums;
}

}  // namespace qf::game
