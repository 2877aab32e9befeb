#pragma once

#include "base/random.h"
#include "base/time.h"
#include "cranwork/runtime/context.h"
#include "cranwork/testing/dummy_services.h"

namespace qf::cranwork {

/// The outside of a context that has no engine: a date and a source of chance that repeat from run to run.
struct DummyOutside {
  DummyVessaEventListener listener;
  SteppedClock deviceClock;
  Random random{1};

  [[nodiscard]] ContextEnvironment EnvironmentIn(Path persistentDataFolder) {
    return {listener, deviceClock, random, std::move(persistentDataFolder), "", Flush::No};
  }
};

/// The real services with no engine and no files, bound from construction. Its clock is a `TestTimerService` and
/// its listener a `DummyVessaEventListener`, both also bound under those names. What the framework reports is thrown.
class DummyContext : public DummyOutside, public Context {
 public:
  static constexpr double DOUBLE_TOLERANCE = 1e-15;
  static constexpr float FLOAT_TOLERANCE = 0.001f;

  DummyContext();

  /// Starts over, with an empty container and new services. Those of an earlier binding stay alive, untouched.
  void Bind() override;
  /// Cleans up, except for the loader and the tag and trade services. Everything stays bound.
  void UnBind() override;

 private:
  void BindServices() override;
  std::unique_ptr<TimerService> CreateTimerService() override;
  std::unique_ptr<ISerializer> CreateSerializer(ITimerService& timers, IEventManager& events) override;
  std::unique_ptr<IPriorityLogger> CreateLogger() override;
  std::string userSavedId() const override { return "data"; }
};

}  // namespace qf::cranwork
