#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace qf::cranwork {
class Currency;
}

// What the dialogs need from the features that draw rewards, which bind these.
namespace qf::game {

class ICardFactory {
 public:
  virtual ~ICardFactory() = default;
  /// Adds a medium card without an info button. With `forceColor` it is in colour even if the player has none of it.
  virtual void AddMediumCard(Node& parent, std::shared_ptr<cranwork::Currency> currency, std::string amountWon,
                             bool forceColor) = 0;
};

class ICurrencyExplosions {
 public:
  virtual ~ICurrencyExplosions() = default;
  /// Flies the amount from that node to its counter.
  virtual void ExplodeFrom(const Node& origin, const std::string& currencyId, double amount) = 0;
};

}  // namespace qf::game
