/*
 * Snapshots each currency and listed record as JSON, runs the change, and on an exception restores
 * the snapshots from last to first before rethrowing. The listed records are therefore put back
 * before the currencies.
 */
#include "cranwork/economy/all_or_nothing.h"

#include <memory>
#include <vector>

#include "base/json.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/saved_data.h"

namespace qf::cranwork {
namespace {

struct Before {
  std::shared_ptr<Currency> currency;
  double amount = 0;
  ISavedData* record = nullptr;
  Json fields;
};

void PutBack(const Before& before) {
  // A record that still matches its snapshot is neither announced nor saved again.
  if (ToJson(*before.record) == before.fields) return;
  if (before.currency && before.currency->Get() != before.amount) {
    // Announced, for what shows it; a handler that throws again cannot keep the fields from coming back.
    try {
      before.currency->Set(before.amount);
    } catch (...) {
    }
  }
  // Comes after `Set`, so that the snapshot overwrites what `Set` or its handlers left in the
  // record.
  ReadInto(before.fields, *before.record);
  before.record->Save();
}

}  // namespace

void AllOrNothing(CurrencyManager& currencies, std::span<ISavedData* const> records,
                  const std::function<void()>& change) {
  std::vector<Before> befores;
  for (const auto& currency : currencies.GetAllCurrencies()) {
    befores.push_back(
        {currency, currency->Get(), &currency->currencySavedData(), ToJson(currency->currencySavedData())});
  }
  for (ISavedData* record : records) {
    // Null entries are skipped, so `PutBack` can dereference `record` unchecked.
    if (record) befores.push_back({nullptr, 0, record, ToJson(*record)});
  }
  try {
    change();
  } catch (...) {
    for (auto each = befores.rbegin(); each != befores.rend(); ++each) PutBack(*each);
    throw;
  }
}

}  // namespace qf::cranwork
