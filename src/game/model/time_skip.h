#pragma once

#include <memory>
#include <string>

#include "cranwork/economy/currency.h"

namespace qf {
class SignalBus;
}

namespace qf::game {

struct OrvikTimeSkipCurrencyData final : cranwork::CurrencyData {
  std::string _resource;
  /// The most that the player can hold.
  int _maxStorage = 0;
  /// The seconds of production that one unit skips.
  int _timeToSkip = 0;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
};

/// A stock of time skips, with a cap. It announces its changes on the signal bus, where there is one.
class OrvikTimeSkipCurrency final : public cranwork::Currency {
 public:
  OrvikTimeSkipCurrency(std::shared_ptr<const OrvikTimeSkipCurrencyData> data,
                        cranwork::DependencyContainer& container);

  [[nodiscard]] const OrvikTimeSkipCurrencyData& timeSkipData() const {
    return static_cast<const OrvikTimeSkipCurrencyData&>(currencyData());
  }

  /// Announces the whole amount, and then removes what lies above the cap.
  void Add(double amount) override;
  void Remove(double amount) override;

 private:
  SignalBus* m_signalBus;
};

/// Sent by `OrvikTimeSkipCurrency`.
struct OnOrvikTimeSkipReceivedSignal {
  OrvikTimeSkipCurrency& currency;
  int amount;
};

/// Fired before the amount is taken off.
/// Sent by `OrvikTimeSkipCurrency`.
struct OnOrvikTimeSkipRemoveSignal {
  OrvikTimeSkipCurrency& currency;
  int amount;
};

}  // namespace qf::game
