/*
 * Grants what a store item promises and answers the screens' questions about its name, amount,
 * icon and reward. Currency packs and cards take the same path in `Consume`: the amount is
 * validated, added to the balance and then reported by signal. The piggy bank, the special offer
 * and the trunks leave the grant to a service, to the offer or trunk itself, or to a dispatched
 * player event. The time skip adds one unit and spends it at once, which moves the start times of
 * the stage's generators back. It also listens for units spent elsewhere, so a flag keeps its own
 * spending from being handled twice.
 */
#include "game/store/store_rewards.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/model/time_skip.h"
#include "game/rewards/gacha_service.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/store/store_data.h"
#include "game/store/store_goals.h"
#include "game/store/store_signals.h"

namespace qf::game {
namespace {

// Swaps the "rarity_" prefix for a "_card" suffix: "rarity_rare" gives "rare_card". A null card
// gives just "_card", so callers may pass the result of a failed lookup.
[[nodiscard]] std::string CardItemId(const cranwork::CurrencyData* card) {
  return ReplaceAll(card ? card->_rarityId : std::string(), "rarity_", "") + "_card";
}

// An unknown id also gives an empty list, because the null test comes before `CanClaim`.
[[nodiscard]] std::vector<cranwork::CurrencyAmount> RollOnce(const cranwork::RewardManager& rewards,
                                                             const std::string& rewardId) {
  const auto reward = rewards.GetReward(rewardId);
  // A reward that cannot be rolled now, such as cards of a rarity not yet in play, shows nothing.
  return reward && reward->CanClaim() ? reward->CalculateRewards(0) : std::vector<cranwork::CurrencyAmount>{};
}

}  // namespace

StoreItemCurrencyPackReward::StoreItemCurrencyPackReward(Container& container, std::string resource,
                                                         std::string rewardCurrencyId, double rewardCurrencyAmount)
    : Injectable(container),
      m_rewardCurrencyId(std::move(rewardCurrencyId)),
      m_rewardCurrencyAmount(rewardCurrencyAmount),
      m_resource(std::move(resource)) {}

std::string StoreItemCurrencyPackReward::DisplayableRewardName() const {
  return m_i18n->Get("screen.confirm_purchase." + m_resource + ".name");
}

std::string StoreItemCurrencyPackReward::DisplayableRewardAmount() const {
  return "x" + ToDisplayableString(m_rewardCurrencyAmount, true);
}

SpriteRef StoreItemCurrencyPackReward::DisplayableRewardIcon() const {
  return m_assetService->GetStoreItemSprite(m_resource);
}

bool StoreItemCurrencyPackReward::Consume() {
  // The amount added is the one that the validation returns, not the configured one directly.
  const double added = m_currencyManager->ValidateAddCurrencyAmount(m_rewardCurrencyId, m_rewardCurrencyAmount);
  m_currencyManager->AddCurrencyAmount(m_rewardCurrencyId, added);
  m_signalBus->Fire(OnAnalyticsSourceSignal{
      {m_rewardCurrencyId, static_cast<float>(m_rewardCurrencyAmount), AnalyticsItemType::Store, m_resource}});
  return true;
}

// The amount is a double, and a plain cast of a value outside the range of int is undefined, hence
// the clamping cast.
int StoreItemCurrencyPackReward::Amount() const { return ClampCast<int>(m_rewardCurrencyAmount); }

// `m_rewards` is built from the fields, not from the parameters, because `rewardCurrencyId` has
// been moved from by then. This relies on the header declaring `m_rewards` after both fields, as
// members are initialised in the order of declaration.
StoreItemIAPReward::StoreItemIAPReward(Container& container, std::string resource, std::string rewardCurrencyId,
                                       double rewardCurrencyAmount)
    : Injectable(container),
      m_rewardCurrencyId(std::move(rewardCurrencyId)),
      m_rewardCurrencyAmount(rewardCurrencyAmount),
      m_resource(std::move(resource)),
      m_rewards{{m_rewardCurrencyId, m_rewardCurrencyAmount}} {
  // The name and icon are looked up once, here, and then served from the fields, so a later change
  // of language does not reach them. Without a resource there is nothing to look up, and both keep
  // their defaults.
  if (!m_resource.empty()) {
    m_displayableRewardName = m_i18n->Get("screen.confirm_purchase." + m_resource + ".name");
    m_displayableRewardIcon = m_assetService->GetStoreItemSprite(m_resource);
  }
}

std::string StoreItemIAPReward::DisplayableRewardAmount() const {
  return "x" + ToDisplayableString(m_rewardCurrencyAmount, true);
}

bool StoreItemIAPReward::Consume() {
  const double added = m_currencyManager->ValidateAddCurrencyAmount(m_rewardCurrencyId, m_rewardCurrencyAmount);
  m_currencyManager->AddCurrencyAmount(m_rewardCurrencyId, added);
  m_signalBus->Fire(OnAnalyticsSourceSignal{
      {m_rewardCurrencyId, static_cast<float>(m_rewardCurrencyAmount), AnalyticsItemType::Store, m_resource}});
  return true;
}

int StoreItemIAPReward::Amount() const { return ClampCast<int>(m_rewardCurrencyAmount); }

StoreItemPiggyBankReward::StoreItemPiggyBankReward(Container& container,
                                                   std::shared_ptr<IPiggyBankManager> piggyBankManager,
                                                   PiggyBankLevelData piggyBankLevel)
    : StoreItemIAPReward(container, "", "", 1),
      m_piggyBankManager(std::move(piggyBankManager)),
      m_piggyBankLevel(std::move(piggyBankLevel)) {
  m_reward = m_rewardManager->GetReward(m_piggyBankLevel.rewardId());
  // Rolled here and stored, so that each call of `Rewards` lists the same extras that `Consume`
  // then grants.
  m_extraRewards = RollOnce(*m_rewardManager, m_piggyBankLevel.rewardId());
}

std::string StoreItemPiggyBankReward::IAPItemId() const { return m_piggyBankManager->piggyBankId(); }

std::vector<cranwork::CurrencyAmount> StoreItemPiggyBankReward::Rewards() const {
  // With 500 in the bank at purchase, this still answers 500 once the bank is down to 0. When 10
  // more have come in, the live branch below answers again, with the extras and 10.
  if (m_paid && m_piggyBankManager->CurrentAmount() <= 0) return *m_paid;
  std::vector<cranwork::CurrencyAmount> rewards = m_extraRewards;
  rewards.push_back({std::string(IPiggyBankManager::PIGGY_BANK_CURRENCY_ID), m_piggyBankManager->CurrentAmount()});
  return rewards;
}

bool StoreItemPiggyBankReward::Consume() {
  // Read before the bank is emptied, so that what is granted is also what is shown and reported.
  m_paid.reset();
  // With `m_paid` cleared, `Rewards` takes its live branch even for an empty bank. Were it still
  // set, a bank at 0 would be granted the previous purchase again.
  const std::vector<cranwork::CurrencyAmount> granted = Rewards();
  m_paid = granted;
  // The grant and the trunk on screen take the same list, so they cannot differ.
  m_gachaService->Grant(granted, AnalyticsItemType::Store, m_piggyBankManager->piggyBankId());
  m_gachaService->ShowTrunk({std::string(PIGGY_BANK_GACHA_RESOURCE), granted, m_reward, /*canReroll=*/false});
  // Has to stay last: the calls above still need the bank's id and amount as they were when it was
  // bought.
  m_piggyBankManager->OnPiggyBankBought();
  return true;
}

StoreItemSpecialOfferIAPReward::StoreItemSpecialOfferIAPReward(Container& container,
                                                               std::shared_ptr<ISpecialOffer> specialOffer)
    : StoreItemIAPReward(container, "", "", 1), m_specialOffer(std::move(specialOffer)) {}

std::vector<cranwork::CurrencyAmount> StoreItemSpecialOfferIAPReward::Rewards() const {
  return m_specialOffer->RolledRewards();
}

// Replaces the inherited grant of a single currency, so the id and amount held by the base class
// play no part here.
bool StoreItemSpecialOfferIAPReward::Consume() {
  m_specialOffer->ClaimRewards();
  return true;
}

StoreItemCardReward::StoreItemCardReward(Container& container, std::shared_ptr<IStore> store, int cardIndex)
    : Injectable(container), m_store(std::move(store)), m_cardIndex(cardIndex) {}

// Read from the saved data at each call and never cached, so this object follows the slot when its
// card changes. Code that needs one card throughout must keep a copy, as both `Consume` methods
// do.
std::string StoreItemCardReward::CurrencyId() const { return m_store->storeSavedData().GetCardIdByIndex(m_cardIndex); }

std::string StoreItemCardReward::DisplayableRewardName() const {
  const auto card = m_staticDataManager->GetData<cranwork::CurrencyData>(CurrencyId());
  return card ? m_i18n->GetCurrencyName(*card) : std::string();
}

SpriteRef StoreItemCardReward::DisplayableRewardIcon() const {
  // The record is held by a temporary that lives until the call returns, so the raw pointer is
  // valid only during the call.
  return m_assetService->GetCurrencySprite(m_staticDataManager->GetData<cranwork::CurrencyData>(CurrencyId()).get());
}

// Returns the validated amount, so that the callers count and report what was really added rather
// than what was asked for.
double StoreItemCardReward::Grant(const std::string& cardId, double amount) {
  const double added = m_currencyManager->ValidateAddCurrencyAmount(cardId, amount);
  m_currencyManager->AddCurrencyAmount(cardId, added);
  return added;
}

bool StoreItemCardReward::Consume() {
  // Copied once, so that the grant, the count and both signals name the same card even if a
  // handler changes the slot.
  const std::string cardId = CurrencyId();
  if (cardId.empty()) return false;
  const double added = Grant(cardId, 1);
  // Counted before the signals go out, so that their handlers already find the new count in the
  // saved data.
  m_store->storeSavedData().IncreaseCardBoughtCount(m_cardIndex, added);
  m_signalBus->Fire(OnStoreItemCardBoughtSignal{m_content.get(), cardId});
  m_signalBus->Fire(
      OnAnalyticsSourceSignal{{cardId, static_cast<float>(added), AnalyticsItemType::Store,
                               CardItemId(m_staticDataManager->GetData<cranwork::CurrencyData>(cardId).get())}});
  return true;
}

// The same grant and signals as a purchase, but the slot's count, and with it the price, stays as
// it is. An empty slot is passed over silently.
void StoreItemCardReward::Consume(int amount) {
  const std::string cardId = CurrencyId();
  if (cardId.empty()) return;
  const double added = Grant(cardId, amount);
  m_signalBus->Fire(OnStoreItemCardBoughtSignal{m_content.get(), cardId});
  m_signalBus->Fire(
      OnAnalyticsSourceSignal{{cardId, static_cast<float>(added), AnalyticsItemType::Store,
                               CardItemId(m_staticDataManager->GetData<cranwork::CurrencyData>(cardId).get())}});
}

StoreItemGachaReward::StoreItemGachaReward(Container& container, std::string gachaId, bool isFirstTrunk)
    : Injectable(container), m_gachaId(std::move(gachaId)), m_isFirstTrunk(isFirstTrunk) {}

std::string StoreItemGachaReward::Resource() const {
  const auto trunk = m_staticDataManager->GetData<OrvikGachaRewardData>(m_gachaId);
  return trunk ? trunk->_resource : std::string();
}

std::string StoreItemGachaReward::DisplayableRewardName() const { return m_i18n->GetTrunkName(Resource()); }

SpriteRef StoreItemGachaReward::DisplayableRewardIcon() const { return m_assetService->GetGachaIcon(Resource()); }

std::shared_ptr<cranwork::Reward> StoreItemGachaReward::Reward() const { return m_rewardManager->GetReward(m_gachaId); }

bool StoreItemGachaReward::Consume() {
  const auto reward = Reward();
  // Tested before the event is made, so an unknown trunk is refused with nothing dispatched.
  if (!reward) {
    LogError(Format("[StoreItemGachaReward].[Consume] There is no trunk '{0}'", m_gachaId));
    return false;
  }
  // Made afresh rather than pooled: the store's goals count the openings that it reports.
  auto opening = std::make_unique<GrantStoreGachaRewardPlayerEvent>(*m_rewardManager, *m_currencyManager,
                                                                    *m_eventManager, container(), *m_signalBus);
  // The event gets the short name: "gacha_gold" becomes "gold".
  opening->Initialize(m_gachaId, ReplaceAll(Resource(), "gacha_", ""), m_isFirstTrunk);
  // The event manager takes ownership, so `opening` is null afterwards and must not be used.
  m_eventManager->Dispatch(std::move(opening));
  return true;
}

StoreItemTimerTrunkReward::StoreItemTimerTrunkReward(Container& container,
                                                     std::shared_ptr<cranwork::TimerTrunk> timedReward,
                                                     double rewardAmount)
    : Injectable(container), m_rewardAmount(rewardAmount), m_timedReward(std::move(timedReward)) {}

// Despite its name this is the trunk's reward id, and both `Resource` and `Reward` use it as their
// lookup key.
std::string StoreItemTimerTrunkReward::IconId() const { return m_timedReward->timedRewardData()._rewardId; }

std::string StoreItemTimerTrunkReward::Resource() const {
  const auto trunk = m_staticDataManager->GetData<OrvikGachaRewardData>(IconId());
  return trunk ? trunk->_resource : std::string();
}

std::string StoreItemTimerTrunkReward::DisplayableRewardName() const { return m_i18n->GetTrunkName(Resource()); }

std::string StoreItemTimerTrunkReward::DisplayableRewardAmount() const { return ToDisplayableString(m_rewardAmount); }

SpriteRef StoreItemTimerTrunkReward::DisplayableRewardIcon() const { return m_assetService->GetGachaIcon(Resource()); }

std::shared_ptr<cranwork::Reward> StoreItemTimerTrunkReward::Reward() const {
  return m_rewardManager->GetReward(IconId());
}

bool StoreItemTimerTrunkReward::Consume() {
  // Asked once and kept, because after `Claim` the same question would be about the trunk's new
  // state.
  const bool canClaim = m_timedReward->CanClaim();
  if (canClaim) m_timedReward->Claim();
  return canClaim;
}

StoreItemTimeSkipReward::StoreItemTimeSkipReward(Container& container,
                                                 std::shared_ptr<OrvikTimeSkipCurrency> timeSkipCurrency)
    : Injectable(container), m_timeSkipCurrency(std::move(timeSkipCurrency)) {
  const auto& record = m_timeSkipCurrency->timeSkipData();
  m_resource = record._resource;
  m_secondsToSkip = record._timeToSkip;
  // The handler captures `this`. Its subscription is kept in `m_lifetime`, which is declared last
  // and so is destroyed before the fields that the handler reads.
  m_lifetime += m_signalBus->Subscribe<OnOrvikTimeSkipRemoveSignal>([this](const OnOrvikTimeSkipRemoveSignal& removed) {
    // The signal is shared by the time skip currencies, so the id picks out this one. `m_spending`
    // leaves out the removal made by `Spend`, which does its own shift; without the test that skip
    // would count twice.
    if (!m_spending && removed.currency.staticDataId() == m_timeSkipCurrency->staticDataId()) {
      ConsumeTimeSkip(removed.amount);
    }
  });
}

std::string StoreItemTimeSkipReward::DisplayableRewardName() const {
  return m_i18n->Get("screen.confirm_purchase." + m_resource + ".name");
}

std::string StoreItemTimeSkipReward::DisplayableRewardAmount() const {
  // Seconds to milliseconds, 3600 giving 3,600,000. Saturating, since overflow of a signed integer
  // is undefined.
  return ToDisplayableDateTime(SaturatingMultiply(m_secondsToSkip, 1000), 1, true);
}

SpriteRef StoreItemTimeSkipReward::DisplayableRewardIcon() const {
  return m_assetService->GetCurrencySprite(m_timeSkipCurrency->currencyData());
}

bool StoreItemTimeSkipReward::Consume() {
  const std::string& id = m_timeSkipCurrency->staticDataId();
  // The unit has to be in the balance before `Spend`, which shifts production only if one is held.
  m_currencyManager->AddCurrencyAmount(id, 1);
  m_signalBus->Fire(OnAnalyticsSourceSignal{{id, 1, AnalyticsItemType::Store, "store"}});
  m_signalBus->Fire(OnStoreItemTimeSkipBoughtSignal{m_content.get(), m_resource, m_secondsToSkip});
  Spend(1);
  return true;
}

void StoreItemTimeSkipReward::Spend(int amount) {
  // The saved data of the stage's generators, handed over so that a throw halfway through `Shift`
  // puts their start times back together with the currency. Without a stage only the currency is
  // covered.
  std::vector<cranwork::ISavedData*> records;
  if (const auto& stage = m_content->currentStage()) {
    for (const auto& generator : stage->generatorEntities())
      records.push_back(&generator->baseCollectorEntitySavedData());
  }
  // The shift runs in the change itself: in the removal's handler a throw would be contained, and would leave the
  // skip spent, and its price taken, with the shift half done.
  // The removal is announced first, so that the welcome-back report reads the town as the shift finds it.
  try {
    cranwork::AllOrNothing(*m_currencyManager, records, [&] {
      // Read before the removal: with one skip held and one spent, the balance is 0 afterwards and
      // the test would fail.
      const bool held = HoldsOne();
      m_spending = true;
      m_currencyManager->RemoveCurrencyAmount(m_timeSkipCurrency->staticDataId(), amount);
      m_spending = false;
      if (held) Shift(amount);
    });
  } catch (...) {
    // A throw in the removal jumps over the reset above. Left set, the flag would make the handler
    // ignore later removals from elsewhere.
    m_spending = false;
    // By now the records are back at their old start times, but some timers may already follow the
    // shifted ones. The exception then goes on to the caller.
    RefreshTimers();
    throw;
  }
}

bool StoreItemTimeSkipReward::IsWorthGranting() const { return GetIdleCurrencyForTimeSkip(1) > 0; }

void StoreItemTimeSkipReward::ConsumeTimeSkip(int amount) {
  if (HoldsOne()) Shift(amount);
}

bool StoreItemTimeSkipReward::HoldsOne() const {
  if (m_timeSkipCurrency->Get() > 0) return true;
  LogError("[OrvikTimeSkipCurrency.ConsumeTimeSkip]: The player doesn't have " + m_timeSkipCurrency->staticDataId() +
           " enough to consume it!");
  return false;
}

void StoreItemTimeSkipReward::Shift(int amount) {
  const std::string& id = m_timeSkipCurrency->staticDataId();
  // Two skips of 3600 seconds give 7200, then 7,200,000 milliseconds. Both steps saturate, so
  // extreme data gives the largest shift instead of wrapping round.
  const Millis shift = SaturatingMultiply(SaturatingMultiply(amount, m_secondsToSkip), 1000);
  if (const auto& stage = m_content->currentStage()) {
    for (const auto& generator : stage->generatorEntities()) {
      if (!generator->IsBought()) continue;
      auto& saved = generator->baseCollectorEntitySavedData();
      // Time is skipped by making production begin earlier: a start at 10,000,000 with a shift of
      // 3,600,000 becomes 6,400,000, and the elapsed time grows by an hour. The clock itself is
      // untouched.
      saved.BeginProduction(SaturatingSubtract(saved.timeStarted(), shift));
    }
  }
  // Only after the records have moved, since the timers are set from them.
  RefreshTimers();
  m_signalBus->Fire(OnAnalyticsSinkSignal{{id, 0, AnalyticsItemType::None, m_resource}});
}

void StoreItemTimeSkipReward::RefreshTimers() {
  const auto& stage = m_content->currentStage();
  if (!stage) return;
  for (const auto& generator : stage->generatorEntities()) {
    // Generators that are not bought, or have no state, come out as null and are passed over.
    if (auto* state = generator->IsBought() ? generator->generatorState() : nullptr) state->RefreshTimer();
  }
}

// An estimate that changes nothing. Without a stage it is 0, which makes `IsWorthGranting` refuse
// the item.
double StoreItemTimeSkipReward::GetIdleCurrencyForTimeSkip(double amount) const {
  const auto& stage = m_content->currentStage();
  if (!stage) return 0;
  // The product is formed in double, so large values lose precision rather than overflow.
  const double skipped = static_cast<double>(m_secondsToSkip) * 1000 * amount;
  double total = 0;
  for (const auto& generator : stage->generatorEntities()) {
    if (generator->IsAutomated()) {
      // A rate of 0.002 per millisecond over 3,600,000 skipped milliseconds adds 7200.
      total += skipped * generator->payoutCurrencyPerMillisecond();
    } else if (generator->IsBought() && generator->generatorStateType() == cranwork::GeneratorStateType::Produce) {
      // The shift also finishes a manual building's cycle, which then waits to be collected.
      const Millis elapsed =
          SaturatingSubtract(m_timerService->timestamp(), generator->baseCollectorEntitySavedData().timeStarted());
      // With a duration of 60,000 and 45,000 elapsed, 15,000 remain, so a skip of at least that
      // adds one payout. A longer skip still adds just one, and a cycle already past its end
      // counts too, as its remainder is negative.
      if (static_cast<double>(SaturatingSubtract(generator->duration(), elapsed)) <= skipped)
        total += generator->payout();
    }
  }
  return total;
}

}  // namespace qf::game
