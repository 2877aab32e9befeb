#pragma once

#include <functional>
#include <initializer_list>
#include <span>

namespace qf::cranwork {

class CurrencyManager;
class ISavedData;

/// Runs the changes of one player event, so that a charge and its grant land together or not at all. When `change`
/// throws, every currency of `currencies` and each of `records` is put back as it was, and the exception goes on;
/// a currency put back announces its amount again.
void AllOrNothing(CurrencyManager& currencies, std::span<ISavedData* const> records,
                  const std::function<void()>& change);
inline void AllOrNothing(CurrencyManager& currencies, std::initializer_list<ISavedData*> records,
                         const std::function<void()>& change) {
  AllOrNothing(currencies, std::span(records.begin(), records.size()), change);
}

}  // namespace qf::cranwork
