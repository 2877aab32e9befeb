#pragma once

#include <string>

#include "base/files.h"
#include "base/json.h"
#include "engine/scene/routine.h"

namespace qf::vendors {

/// The hosted services that measure how the game runs.
class IOnlineServices {
 public:
  virtual ~IOnlineServices() = default;

  /// Throws when they cannot start.
  virtual Routine Initialize(std::string environmentName) = 0;
  virtual void StartDataCollection(const std::string& externalUserId) = 0;
};

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;

  // These go with every later report.
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

/// Stands in for both, by keeping what they are told in "diagnostics.json" in the data folder.
class LocalOnlineServices final : public IOnlineServices, public ICrashReporter {
 public:
  explicit LocalOnlineServices(const Path& dataFolder) : m_file(dataFolder / "diagnostics.json") {}

  Routine Initialize(std::string environmentName) override;
  void StartDataCollection(const std::string& externalUserId) override { SetCustomKey("user", externalUserId); }
  void SetUserId(const std::string& id) override { SetCustomKey("crashUser", id); }
  void SetCustomKey(const std::string& key, const std::string& value) override;

 private:
  Path m_file;
  Json m_values;
};

}  // namespace qf::vendors
