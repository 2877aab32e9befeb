#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/time.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/value_records.h"

namespace qf {
class Fields;
}

// What the catalogue needs of the special offers and the piggy bank. Their own module fills these in.
namespace qf::game {

class IIAPProductData;

/// Marks the record of a special offer, so that the store can load them all.
class ISpecialOfferData : public virtual cranwork::IEntityData {};

/// A real-money bundle that is on sale for a while.
class ISpecialOffer : public virtual cranwork::IEntityController {
 public:
  [[nodiscard]] virtual const std::vector<std::string>& rewardIds() const = 0;
  /// What `ClaimRewards` grants now: one roll, kept with the offer, so that what the store shows is what is granted.
  [[nodiscard]] virtual std::vector<cranwork::CurrencyAmount> RolledRewards() const = 0;
  /// The character whose figure the store shows beside the offer; may be empty.
  [[nodiscard]] virtual std::string associatedCharacterId() const = 0;
  [[nodiscard]] virtual bool isActive() const = 0;
  /// It has an end.
  [[nodiscard]] virtual bool isFinite() const = 0;
  /// The saved start, or the scheduled one; 0 when it never started.
  [[nodiscard]] virtual Millis timeStartedInMilliseconds() const = 0;
  /// May be none in broken data.
  [[nodiscard]] virtual std::shared_ptr<const IIAPProductData> IAPProduct() const = 0;
  /// Grants the rewards of a purchase and ends the offer.
  virtual void ClaimRewards() = 0;
};

/// One level of a piggy bank.
struct PiggyBankLevelData {
  /// The game's in-app product that breaks it open.
  std::string _productId;
  /// The hard currency that it holds when full.
  double _amount = 0;
  /// The extra reward paid with it.
  std::string _rewardId;
  /// 1 for the first.
  int _level = 0;

  [[nodiscard]] const std::string& productId() const { return _productId; }
  [[nodiscard]] double amount() const { return _amount; }
  [[nodiscard]] const std::string& rewardId() const { return _rewardId; }
  [[nodiscard]] int level() const { return _level; }

  void Describe(Fields& f);
};

/// The piggy bank as the store sells it.
class IPiggyBankManager {
 public:
  static constexpr std::string_view PIGGY_BANK_CURRENCY_ID = "hard_currency";

  virtual ~IPiggyBankManager() = default;

  /// The piggy bank's static id.
  [[nodiscard]] virtual std::string piggyBankId() const = 0;
  [[nodiscard]] virtual bool IsAvailable() const = 0;
  /// What the bank holds now, which a purchase pays.
  [[nodiscard]] virtual double CurrentAmount() const = 0;
  /// None before the bank has started.
  [[nodiscard]] virtual const PiggyBankLevelData* CurrentLevel() const = 0;
  /// Every level, in the order of the data.
  [[nodiscard]] virtual std::span<const PiggyBankLevelData> levels() const = 0;
  [[nodiscard]] virtual std::shared_ptr<const IIAPProductData> GetProductByLevel(
      const PiggyBankLevelData& level) const = 0;
  /// After a purchase has paid out: empties the bank and moves it to the next level.
  virtual void OnPiggyBankBought() = 0;
};

/// Bound by the piggy bank in the container of "Game". Without it the store has no piggy bank.
class IPiggyBankSource {
 public:
  virtual ~IPiggyBankSource() = default;
  /// The manager of the content's first piggy bank; none when the content has none.
  [[nodiscard]] virtual std::shared_ptr<IPiggyBankManager> MakeManager() = 0;
};

/// The special offers that the store knows, by static id.
class OfferCollection {
 public:
  OfferCollection() = default;
  explicit OfferCollection(std::vector<std::shared_ptr<ISpecialOffer>> offers) { AddOffer(std::move(offers)); }

  /// Holds exactly these from now on, in this order.
  void AddOffer(std::vector<std::shared_ptr<ISpecialOffer>> offers);

  [[nodiscard]] const std::vector<std::shared_ptr<ISpecialOffer>>& All() const { return m_offers; }
  /// Active offers with an end, by start time; equal times keep their order.
  [[nodiscard]] std::vector<std::shared_ptr<ISpecialOffer>> ActiveFinite() const;
  [[nodiscard]] std::vector<std::shared_ptr<ISpecialOffer>> ActiveInfinite() const;
  [[nodiscard]] std::shared_ptr<ISpecialOffer> WithID(std::string_view id) const;

 private:
  std::vector<std::shared_ptr<ISpecialOffer>> m_offers;
};

}  // namespace qf::game
