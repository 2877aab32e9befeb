#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/value_records.h"
#include "engine/inject/injected.h"
#include "game/store/store_item.h"
#include "game/store/store_offers.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
class DependencyContainer;
class IEventManager;
class IStaticDataManager;
class ITimerService;
class RewardManager;
class TimerTrunk;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class GachaService;
class I18N;
class IStore;
class OrvikTimeSkipCurrency;
struct OrvikTimeSkipCurrencyData;

/// An amount of one currency, such as a pack of acorns.
class StoreItemCurrencyPackReward final : public Injectable, public IStoreItemReward {
 public:
  StoreItemCurrencyPackReward(Container& container, std::string resource, std::string rewardCurrencyId,
                              double rewardCurrencyAmount);

  [[nodiscard]] std::string IconId() const override { return m_rewardCurrencyId; }
  [[nodiscard]] std::string DisplayableRewardName() const override;
  [[nodiscard]] std::string DisplayableRewardAmount() const override;
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override;
  [[nodiscard]] std::string Resource() const override { return m_resource; }
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override { return nullptr; }
  bool Consume() override;
  [[nodiscard]] int Amount() const override;
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double /*amount*/ = 1) const override { return 0; }

  [[nodiscard]] const std::string& RewardCurrencyId() const { return m_rewardCurrencyId; }

 private:
  std::string m_rewardCurrencyId;
  double m_rewardCurrencyAmount;
  std::string m_resource;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<SignalBus> m_signalBus{this};
};

/// What real money buys: an amount of one currency, unless a kind below says otherwise.
class StoreItemIAPReward : public Injectable, public IStoreItemReward {
 public:
  StoreItemIAPReward(Container& container, std::string resource, std::string rewardCurrencyId,
                     double rewardCurrencyAmount);

  [[nodiscard]] std::string IconId() const override { return m_rewardCurrencyId; }
  [[nodiscard]] std::string DisplayableRewardName() const override { return m_displayableRewardName; }
  [[nodiscard]] std::string DisplayableRewardAmount() const override;
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override { return m_displayableRewardIcon; }
  [[nodiscard]] std::string Resource() const override { return m_resource; }
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override { return nullptr; }
  bool Consume() override;
  [[nodiscard]] int Amount() const override;
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double /*amount*/ = 1) const override { return 0; }

  /// The item id sent with the receipt.
  [[nodiscard]] virtual std::string IAPItemId() const { return m_rewardCurrencyId; }
  /// What the purchase grants.
  [[nodiscard]] virtual std::vector<cranwork::CurrencyAmount> Rewards() const { return m_rewards; }

 protected:
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<SignalBus> m_signalBus{this};

 private:
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  std::string m_rewardCurrencyId;
  double m_rewardCurrencyAmount;
  std::string m_resource;
  std::string m_displayableRewardName;
  SpriteRef m_displayableRewardIcon;
  std::vector<cranwork::CurrencyAmount> m_rewards;
};

/// A level of the piggy bank: its extra reward and the hard currency that the bank holds.
class StoreItemPiggyBankReward final : public StoreItemIAPReward {
 public:
  static constexpr std::string_view PIGGY_BANK_GACHA_RESOURCE = "gacha_piggy_bank";

  StoreItemPiggyBankReward(Container& container, std::shared_ptr<IPiggyBankManager> piggyBankManager,
                           PiggyBankLevelData piggyBankLevel);

  [[nodiscard]] std::string IAPItemId() const override;
  /// The extra rewards, then what the bank holds at this moment. After a purchase, and until the bank receives
  /// more, it is what that purchase paid, so that what is shown and reported afterwards is not the emptied bank.
  [[nodiscard]] std::vector<cranwork::CurrencyAmount> Rewards() const override;
  /// Grants `Rewards` as read now, shows them in a trunk, and only then moves the bank on.
  bool Consume() override;

  /// Rolled once, with the seed 0.
  [[nodiscard]] const std::vector<cranwork::CurrencyAmount>& ExtraRewards() const { return m_extraRewards; }
  [[nodiscard]] const PiggyBankLevelData& PiggyBankLevel() const { return m_piggyBankLevel; }
  void SetPiggyBankLevel(PiggyBankLevelData level) { m_piggyBankLevel = std::move(level); }

 private:
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<GachaService> m_gachaService{this};
  std::shared_ptr<IPiggyBankManager> m_piggyBankManager;
  PiggyBankLevelData m_piggyBankLevel;
  std::shared_ptr<cranwork::Reward> m_reward;
  std::vector<cranwork::CurrencyAmount> m_extraRewards;
  std::optional<std::vector<cranwork::CurrencyAmount>> m_paid;
};

/// A special offer's rewards.
class StoreItemSpecialOfferIAPReward final : public StoreItemIAPReward {
 public:
  StoreItemSpecialOfferIAPReward(Container& container, std::shared_ptr<ISpecialOffer> specialOffer);

  [[nodiscard]] std::string IAPItemId() const override { return m_specialOffer->staticDataId(); }
  /// The offer's one roll, which its purchase grants.
  [[nodiscard]] std::vector<cranwork::CurrencyAmount> Rewards() const override;
  /// Grants the offer's rewards and ends it.
  bool Consume() override;

  [[nodiscard]] const std::shared_ptr<ISpecialOffer>& specialOffer() const { return m_specialOffer; }

 private:
  std::shared_ptr<ISpecialOffer> m_specialOffer;
};

/// One card of the card that a slot holds now.
class StoreItemCardReward final : public Injectable, public IStoreItemReward {
 public:
  StoreItemCardReward(Container& container, std::shared_ptr<IStore> store, int cardIndex);

  [[nodiscard]] std::string IconId() const override { return CurrencyId(); }
  [[nodiscard]] std::string DisplayableRewardName() const override;
  [[nodiscard]] std::string DisplayableRewardAmount() const override { return "1"; }
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override;
  [[nodiscard]] std::string Resource() const override { return {}; }
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override { return nullptr; }
  /// Not for a slot without a card.
  [[nodiscard]] bool IsWorthGranting() const override { return !CurrencyId().empty(); }
  /// Counts as a purchase from the slot, which raises its next price.
  bool Consume() override;
  [[nodiscard]] int Amount() const override { return 1; }
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double /*amount*/ = 1) const override { return 0; }

  /// "" for a slot without a card.
  [[nodiscard]] std::string CurrencyId() const;
  /// A bundle of the slot's card, which is not counted as a purchase from the slot.
  void Consume(int amount);

 private:
  /// Grants `amount` of the slot's card; the amount granted.
  double Grant(const std::string& cardId, double amount);

  std::shared_ptr<IStore> m_store;
  int m_cardIndex;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<cranwork::Content> m_content{this};
};

/// The opening of a store trunk.
class StoreItemGachaReward final : public Injectable, public IStoreItemReward {
 public:
  StoreItemGachaReward(Container& container, std::string gachaId, bool isFirstTrunk);

  [[nodiscard]] std::string IconId() const override { return m_gachaId; }
  [[nodiscard]] std::string DisplayableRewardName() const override;
  [[nodiscard]] std::string DisplayableRewardAmount() const override { return {}; }
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override;
  /// The trunk's art, such as "gacha_gold".
  [[nodiscard]] std::string Resource() const override;
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override;
  /// Not for a trunk without its reward record.
  [[nodiscard]] bool IsWorthGranting() const override { return Reward() != nullptr; }
  /// Rolls, grants and shows the trunk, through the player event that the store's goals count.
  bool Consume() override;
  [[nodiscard]] int Amount() const override { return 0; }
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double /*amount*/ = 1) const override { return 0; }

  [[nodiscard]] bool IsFirstTrunk() const { return m_isFirstTrunk; }

 private:
  std::string m_gachaId;
  bool m_isFirstTrunk;
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<SignalBus> m_signalBus{this};
};

/// The claim of the store's timed trunk.
class StoreItemTimerTrunkReward final : public Injectable, public IStoreItemReward {
 public:
  StoreItemTimerTrunkReward(Container& container, std::shared_ptr<cranwork::TimerTrunk> timedReward,
                            double rewardAmount);

  [[nodiscard]] std::string IconId() const override;
  [[nodiscard]] std::string DisplayableRewardName() const override;
  [[nodiscard]] std::string DisplayableRewardAmount() const override;
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override;
  [[nodiscard]] std::string Resource() const override;
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override;
  /// Opens the trunk if its timer has run out; tells whether it did.
  bool Consume() override;
  [[nodiscard]] int Amount() const override { return 0; }
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double /*amount*/ = 1) const override { return 0; }

 private:
  double m_rewardAmount;
  std::shared_ptr<cranwork::TimerTrunk> m_timedReward;
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

/// One use of a time skip, which moves production forward. It also moves production for every unit of its currency
/// that the player spends from the stock.
class StoreItemTimeSkipReward final : public Injectable, public IStoreItemReward {
 public:
  StoreItemTimeSkipReward(Container& container, std::shared_ptr<OrvikTimeSkipCurrency> timeSkipCurrency);

  [[nodiscard]] std::string IconId() const override { return m_resource; }
  [[nodiscard]] std::string DisplayableRewardName() const override;
  /// The time skipped.
  [[nodiscard]] std::string DisplayableRewardAmount() const override;
  [[nodiscard]] SpriteRef DisplayableRewardIcon() const override;
  [[nodiscard]] std::string Resource() const override { return {}; }
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward() const override { return nullptr; }
  /// Only while it would bring some glow: an automated building, or a manual one whose cycle it would finish.
  [[nodiscard]] bool IsWorthGranting() const override;
  /// Adds one and spends it at once.
  bool Consume() override;
  /// Spends `amount` held skips. The shift of production lands with the spending, or a throw undoes both.
  void Spend(int amount);
  [[nodiscard]] int Amount() const override { return 0; }
  /// What the stage's generators make in `amount` skips: the automated ones at their rate, and the manual ones the
  /// cycle that the skips finish.
  [[nodiscard]] double GetIdleCurrencyForTimeSkip(double amount = 1) const override;

  [[nodiscard]] const std::shared_ptr<OrvikTimeSkipCurrency>& TimeSkipCurrency() const { return m_timeSkipCurrency; }

 private:
  void ConsumeTimeSkip(int amount);
  /// Logs when none is held.
  [[nodiscard]] bool HoldsOne() const;
  void Shift(int amount);
  /// Each bought generator's timer follows its record again.
  void RefreshTimers();

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<SignalBus> m_signalBus{this};
  std::shared_ptr<OrvikTimeSkipCurrency> m_timeSkipCurrency;
  std::string m_resource;
  std::int64_t m_secondsToSkip = 0;
  /// While `Spend` removes what it has already shifted for.
  bool m_spending = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
