/*
 * Provides two stores of raw setting texts. The Firebase one works by a chain of callbacks: the
 * dependency check leads to a fetch, and the fetch to activation, while `Initialize` waits for the
 * flags that these callbacks set. Its reads then come from the remote service's active values. The
 * local one keeps a map and fills it with sample store entries.
 */
#include "game/services/settings_storage.h"

#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "game/services/named_settings.h"
#include "vendors/online_services.h"
#include "vendors/remote_settings.h"

namespace qf::game {
namespace {

// Builds the fields that entries paid in a currency share. What the reward consists of is left to
// the caller, which adds fields to suit `rewardType`.
Json::Object PaidEntry(const char* category, const char* currencyId, int price, const char* rewardType) {
  return {{"category", category},
          {"requirement_type", "item_requirement"},
          {"requirement_currency_id", currencyId},
          {"requirement_currency_amount", price},
          {"reward_type", rewardType}};
}

// With "idle_currency", 10, "hard_currency" and 50, the entry asks for 10 of the first and gives
// 50 of the second.
Json ExchangeEntry(const char* category, const char* from, int price, const char* to, int amount) {
  Json entry = PaidEntry(category, from, price, "currency");
  entry.Set("reward_currency_id", to);
  entry.Set("reward_currency_amount", amount);
  return entry;
}

Json::Array SampleStore() {
  // Written out in full because it requires a timer, while `PaidEntry` always adds a currency and
  // a price.
  const Json timedTrunk = Json::Object{{"category", "timedgachas"},
                                       {"requirement_type", "timer_trunk_requirement"},
                                       {"requirement_id", "timed_gacha_common"},
                                       {"reward_type", "timer_trunk"},
                                       {"reward_id", "timed_gacha_common"},
                                       {"reward_amount", 1}};
  Json timeSkip = PaidEntry("timeskip", "hard_currency", 20, "time_skip");
  timeSkip.Set("time_skip_name", "time_skip_1");
  timeSkip.Set("seconds_to_skip", 3600);
  return {ExchangeEntry("hardcurrencies", "idle_currency", 10, "hard_currency", 50),
          ExchangeEntry("hardcurrencies", "idle_currency", 15, "hard_currency", 100),
          ExchangeEntry("hardcurrencies", "idle_currency", 20, "hard_currency", 200),
          ExchangeEntry("softcurrencies", "hard_currency", 10, "idle_currency", 200),
          ExchangeEntry("softcurrencies", "hard_currency", 15, "idle_currency", 400),
          ExchangeEntry("softcurrencies", "hard_currency", 20, "idle_currency", 600),
          timedTrunk,
          timeSkip};
}

}  // namespace

Routine FirebaseSettingsDataStorage::Initialize() {
  // A failed check leaves this true. Without the reset, a new attempt would stop waiting before
  // its own answer came.
  m_isUnavailable = false;
  m_remote->CheckDependencies(m_lifetime.Guard([this](const auto& fault) { OnDependenciesChecked(fault); }));
  co_await Until([this] { return m_isInitialized || m_isUnavailable; });
}

void FirebaseSettingsDataStorage::OnDependenciesChecked(const std::optional<std::string>& fault) {
  if (fault) {
    LogError("Could not resolve all Firebase dependencies: {0}", *fault);
    // No fetch follows a fault, so this flag is what ends the wait in `Initialize`.
    m_isUnavailable = true;
    return;
  }
  // Skipped once the store is initialized, so a refresh does not set the id again. The reporter
  // may be absent.
  if (!m_isInitialized && m_crashReporter) m_crashReporter->SetUserId(std::string(app().device().id()));
  m_remote->Fetch(m_lifetime.Guard([this](const auto& fetchFault) { OnFetched(fetchFault); }));
}

void FirebaseSettingsDataStorage::OnFetched(const std::optional<std::string>& fault) {
  // A failed fetch is logged but does not stop the start: activation still runs and the store
  // counts as initialized. Keys without an active value are then missing, and their readers fall
  // back on defaults.
  if (fault) LogError("The remote settings could not be fetched: {0}", *fault);
  m_remote->Activate();
  // `exchange` returns the old value, so only the first activation reports predictions. The flag
  // is already set when the signals fire.
  if (!std::exchange(m_isInitialized, true)) ReportPredictions();
}

void FirebaseSettingsDataStorage::ReportPredictions() const {
  // Read once before the loop, so every prediction signal of this pass carries the same variant.
  const std::string variant = Has(FIREBASE_CONTENT_AB_GROUP_KEY) ? GetRawData(FIREBASE_CONTENT_AB_GROUP_KEY)
                                                                 : FIREBASE_CONTENT_AB_GROUP_DEFAULT_VALUE;
  for (const auto& [key, value] : m_remote->active()) {
    if (key.starts_with(FIREBASE_PREDICTIONS_PREFIX)) {
      app().signalBus().Fire(OnFirebasePredictionSignal{key, value, variant});
    }
  }
}

bool FirebaseSettingsDataStorage::Has(std::string_view key) const { return m_remote->active().contains(key); }

std::string FirebaseSettingsDataStorage::GetRawData(std::string_view key) const {
  const std::string* text = m_remote->active().Find(key);
  // A missing key and an empty text look the same here; `Has` tells them apart.
  return text ? *text : "";
}

void FirebaseSettingsDataStorage::SetRawData(std::string_view key, std::string /*text*/) {
  throw Error(Format("The remote setting '{0}' cannot be written", key));
}

Routine LocalSettingsDataStorage::Initialize() {
  // The sample entries do not exist until the routine resumes, so a reader has to wait for it to
  // end.
  co_await NextFrame();
  int number = 0;
  // Numbers start at 1, so the eight samples become "store_entry_1" to "store_entry_8". A second
  // call overwrites the same keys.
  for (const Json& entry : SampleStore()) SetRawData(Format("store_entry_{0}", ++number), entry.Dump());
}

std::string LocalSettingsDataStorage::GetRawData(std::string_view key) const {
  const auto found = m_data.find(key);
  return found != m_data.end() ? found->second : "";
}

}  // namespace qf::game
