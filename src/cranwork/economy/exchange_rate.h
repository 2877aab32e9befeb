#pragma once

#include <memory>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class Currency;

struct ExchangeRateData : StaticData, IEntityData {
  double _multiplier = 1;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// Prices one currency in another.
class ExchangeRate final : public EntityController {
 public:
  explicit ExchangeRate(std::shared_ptr<const ExchangeRateData> data)
      : EntityController(data->id()), _exchangeRateData(std::move(data)) {}

  [[nodiscard]] const ExchangeRateData& exchangeRateData() const { return *_exchangeRateData; }

  /// How much of `rhs` one `lhs` buys. Not finite when `rhs` is worth 0.
  [[nodiscard]] double GetRate(const Currency& lhs, const Currency& rhs) const;
  [[nodiscard]] double GetRate(double lhs, double rhs) const { return lhs / rhs * _exchangeRateData->_multiplier; }

 private:
  std::shared_ptr<const ExchangeRateData> _exchangeRateData;
};

}  // namespace qf::cranwork
