#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "game/model/store_item_category.h"

namespace qf::cranwork {
class Reward;
}

namespace qf::game {

/// What an item costs, and how it is paid.
class IStoreItemRequirement {
 public:
  virtual ~IStoreItemRequirement() = default;

  /// The id under which the price is shown: a currency's, "timer", or empty.
  [[nodiscard]] virtual std::string IconId() const = 0;
  /// None for a price in money.
  [[nodiscard]] virtual SpriteRef DisplayableIcon() const = 0;
  [[nodiscard]] virtual bool IsEnableButton() const = 0;
  /// Calls `onPaid` once, with whether it took the payment. An in-app price answers later, or not at all when the
  /// purchase fails in the shop.
  virtual void Consume(std::function<void(bool paid)> onPaid) = 0;
  /// The next payment is free, where the kind allows it.
  virtual void SetFree() = 0;
  [[nodiscard]] virtual std::string GetDisplayablePrice() const = 0;
};

/// What an item gives, and how the store shows it.
class IStoreItemReward {
 public:
  virtual ~IStoreItemReward() = default;

  [[nodiscard]] virtual std::string IconId() const = 0;
  [[nodiscard]] virtual std::string DisplayableRewardName() const = 0;
  [[nodiscard]] virtual std::string DisplayableRewardAmount() const = 0;
  [[nodiscard]] virtual SpriteRef DisplayableRewardIcon() const = 0;
  /// The art or analytics name of what is given.
  [[nodiscard]] virtual std::string Resource() const = 0;
  /// The framework's reward behind it, if any.
  [[nodiscard]] virtual std::shared_ptr<cranwork::Reward> Reward() const = 0;
  /// Whether granting it now would give anything; the item is not sold while it would not.
  [[nodiscard]] virtual bool IsWorthGranting() const { return true; }
  /// Grants it; tells whether it was granted.
  virtual bool Consume() = 0;
  [[nodiscard]] virtual int Amount() const = 0;
  /// The idle currency that `amount` uses of it would make; 0 but for a time skip.
  [[nodiscard]] virtual double GetIdleCurrencyForTimeSkip(double amount = 1) const = 0;
};

/// One thing the store sells. Its requirement and reward belong to it alone.
///
///     item.Consume([](bool bought) { ... });
class StoreItem {
 public:
  StoreItem(std::string id, StoreItemCategory category, std::unique_ptr<IStoreItemRequirement> requirement,
            std::unique_ptr<IStoreItemReward> reward);
  StoreItem(const StoreItem&) = delete;
  StoreItem& operator=(const StoreItem&) = delete;
  virtual ~StoreItem() = default;

  [[nodiscard]] const std::string& Id() const { return m_id; }
  [[nodiscard]] StoreItemCategory Category() const { return m_category; }
  [[nodiscard]] IStoreItemRequirement& Requirement() const { return *m_requirement; }
  /// None for a subscription.
  [[nodiscard]] IStoreItemReward* Reward() const { return m_reward.get(); }

  /// Pays, and grants the reward once paid. `onDone` learns whether the item was bought; it may run later, or,
  /// where the shop fails, never.
  virtual void Consume(std::function<void(bool bought)> onDone = {});

 private:
  std::string m_id;
  StoreItemCategory m_category;
  std::unique_ptr<IStoreItemRequirement> m_requirement;
  std::unique_ptr<IStoreItemReward> m_reward;
};

}  // namespace qf::game
