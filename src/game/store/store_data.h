#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "game/rewards/trunk_rewards.h"

namespace qf {
class Fields;
}

namespace qf::cranwork {
class Content;
class ILoaderService;
class IStaticDataManager;
class ITimerService;
}  // namespace qf::cranwork

namespace qf::game {

struct StoreCard {
  /// A card currency.
  std::string _currencyId;
  bool _isFixed = false;

  void Describe(Fields& f);
};

struct StoreTrunks {
  /// Gacha rewards; an empty id sells no trunk.
  std::string _firstTrunkId;
  /// In hard currency.
  double _firstTrunkPrice = 0;
  std::string _secondTrunkId;
  double _secondTrunkPrice = 0;
  /// A timer trunk; empty for none.
  std::string _timedTrunkId;

  void Describe(Fields& f);
};

struct StoreTimeSkip {
  /// A time-skip currency.
  std::string _idTimeSkip;
  /// In hard currency.
  double _price = 0;

  void Describe(Fields& f);
};

struct StoreSoftCurrencyBundle {
  /// Soft currency given.
  double _amount = 0;
  /// Hard currency paid.
  double _price = 0;
  /// The pack's art and item name.
  std::string _resource;

  void Describe(Fields& f);
};

struct StoreHardCurrencyBundle {
  /// Hard currency given.
  double _amount = 0;
  std::string _resource;
  /// An in-app product.
  std::string _iapProductId;

  void Describe(Fields& f);
};

/// What one store sells. Each stage names its store.
struct StoreData final : cranwork::StaticData, cranwork::IEntityData, cranwork::ISavedDataProvider {
  /// In authored order.
  std::vector<StoreCard> _cards;
  /// Kept from the data; the interval in use is the setting "cards_refresh_interval".
  double _cardsRefreshInterval = 0;
  StoreTrunks _trunk;
  std::vector<StoreTimeSkip> _timeSkips;
  std::vector<StoreSoftCurrencyBundle> _softCurrencyBundles;
  std::vector<StoreHardCurrencyBundle> _hardCurrencyBundles;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

/// One card slot of the current draw.
struct CardEntry {
  std::string CardId;
  /// Cards bought from the store for this entry since the draw.
  double BoughtCount = 0;

  void Describe(Fields& f);
};

/// The store's draw of cards and its timer. Saved under the store's id.
class StoreSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// When the timer last drew the cards, on the framework's clock.
  [[nodiscard]] Millis LastTimeSinceRefresh() const { return m_lastTimeSinceRefresh; }
  void SetLastTimeSinceRefresh(Millis time);
  /// Extra draws that the player may still ask for before the next timed one.
  [[nodiscard]] int RefreshUnitAmount() const { return m_refreshUnitAmount; }
  /// A negative amount is ignored.
  void SetRefreshUnitAmount(int amount);

  /// Both by index need an index inside the slot list.
  [[nodiscard]] double GetCardBoughtCount(int slotIndex) const;
  [[nodiscard]] double GetCardBoughtCount(std::string_view cardId) const;
  void IncreaseCardBoughtCount(int slotIndex, double amount);
  /// Appends an entry for a card that has none.
  void IncreaseCardBoughtCount(std::string_view cardId, double amount);
  /// "" outside the slot list.
  [[nodiscard]] std::string GetCardIdByIndex(int slotIndex) const;
  [[nodiscard]] const std::vector<CardEntry>& cards() const { return m_cards; }
  /// Empties the slots, without saving.
  void ResetCards();

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  Millis m_lastTimeSinceRefresh = 0;
  int m_refreshUnitAmount = 0;
  std::vector<CardEntry> m_cards;
};

/// The store of a stage.
class IStore : public virtual cranwork::IEntityController {
 public:
  [[nodiscard]] virtual const StoreData& storeData() const = 0;
  [[nodiscard]] virtual StoreSavedData& storeSavedData() const = 0;
  /// Until the next timed draw of cards; below 0 when it is due.
  [[nodiscard]] virtual Millis RemainingTimeToRefreshCards() = 0;
  /// Makes the next `RemainingTimeToRefreshCards` count from an interval of 0.
  virtual void IsToForceResetRemainingTime(bool value) = 0;
  /// Draws new cards. With `refreshTime` the timer starts again and the extra draws are refilled.
  virtual void RefreshCards(bool refreshTime = true) = 0;
  virtual void ResetRefreshAmount() = 0;
  virtual void DecreaseRefreshAmount() = 0;
  [[nodiscard]] virtual bool HasRefreshAmountLeft() const = 0;
};

class Store final : public cranwork::EntityController, public IStore {
 public:
  static constexpr std::string_view CARD_REFRESH_INTERVAL_KEY = "cards_refresh_interval";
  static constexpr std::string_view CARD_REFRESH_BUTTON_KEY = "cards_refresh_button_amount";

  Store(std::shared_ptr<const StoreData> data, cranwork::DependencyContainer& container);

  [[nodiscard]] const StoreData& storeData() const override { return *m_storeData; }
  [[nodiscard]] StoreSavedData& storeSavedData() const override { return *m_storeSavedData; }
  [[nodiscard]] Millis RemainingTimeToRefreshCards() override;
  void IsToForceResetRemainingTime(bool value) override { m_resetRemainingTime = value; }
  void RefreshCards(bool refreshTime = true) override;
  void ResetRefreshAmount() override;
  void DecreaseRefreshAmount() override;
  [[nodiscard]] bool HasRefreshAmountLeft() const override;

 private:
  /// Reads a whole number from the remote settings, or the default where there are none.
  [[nodiscard]] int Setting(std::string_view key, int fallback) const;

  cranwork::DependencyContainer& m_container;
  std::shared_ptr<const StoreData> m_storeData;
  std::shared_ptr<StoreSavedData> m_storeSavedData;
  cranwork::ITimerService& m_timerService;
  cranwork::ILoaderService& m_loaderService;
  bool m_resetRemainingTime = false;
};

/// The record of the store that the current stage names; none between stages.
[[nodiscard]] std::shared_ptr<const StoreData> FindActiveStoreData(const cranwork::Content& content,
                                                                   const cranwork::IStaticDataManager& staticData);

/// Names the active store's timed trunk to the rewards that grow with it. Bound in the framework's container.
class StoreTimedTrunkSource final : public ITimedTrunkSource {
 public:
  explicit StoreTimedTrunkSource(const cranwork::DependencyContainer& container) : m_container(container) {}

  /// "" where the store has none.
  [[nodiscard]] std::string timedTrunkId() const override;

 private:
  const cranwork::DependencyContainer& m_container;
};

}  // namespace qf::game
