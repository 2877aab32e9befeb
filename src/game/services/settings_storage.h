#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "engine/scene/routine.h"

namespace qf::vendors {
class ICrashReporter;
class IRemoteSettings;
}  // namespace qf::vendors

namespace qf::game {

/// The raw texts behind `SettingsManager`.
class ISettingsDataStorage {
 public:
  virtual ~ISettingsDataStorage() = default;

  /// Ends when the store is as ready as it will get.
  virtual Routine Initialize() = 0;
  [[nodiscard]] virtual bool Has(std::string_view key) const = 0;
  /// Empty for a key that it does not have.
  [[nodiscard]] virtual std::string GetRawData(std::string_view key) const = 0;
  virtual void SetRawData(std::string_view key, std::string text) = 0;
};

/// Fired for each prediction among the remote settings, when they are first activated in a run.
/// Sent by `FirebaseSettingsDataStorage`.
struct OnFirebasePredictionSignal {
  std::string key;
  std::string value;
  std::string experimentVariant;
};

/// The remote service's active values. It refuses writes.
class FirebaseSettingsDataStorage final : public Injectable, public ISettingsDataStorage {
 public:
  static constexpr std::string_view FIREBASE_PREDICTIONS_PREFIX = "firep_";

  using Injectable::Injectable;

  /// Only the first call of a run waits. Later ones refresh the values in the background.
  Routine Initialize() override;
  [[nodiscard]] bool Has(std::string_view key) const override;
  [[nodiscard]] std::string GetRawData(std::string_view key) const override;
  void SetRawData(std::string_view key, std::string text) override;

 private:
  void OnDependenciesChecked(const std::optional<std::string>& fault);
  void OnFetched(const std::optional<std::string>& fault);
  void ReportPredictions() const;

  Injected<vendors::IRemoteSettings> m_remote{this};
  Injected<vendors::ICrashReporter> m_crashReporter{this};
  bool m_isInitialized = false;
  bool m_isUnavailable = false;
  Lifetime m_lifetime;
};

/// Settings in memory, for running without the service. `Initialize` adds a sample store.
class LocalSettingsDataStorage final : public ISettingsDataStorage {
 public:
  Routine Initialize() override;
  [[nodiscard]] bool Has(std::string_view key) const override { return m_data.contains(key); }
  [[nodiscard]] std::string GetRawData(std::string_view key) const override;
  void SetRawData(std::string_view key, std::string text) override { m_data[std::string(key)] = std::move(text); }

 private:
  std::map<std::string, std::string, std::less<>> m_data;
};

}  // namespace qf::game
