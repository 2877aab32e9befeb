#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lifetime.h"

namespace qf {
class Clock;
}

namespace qf::cranwork {

class Context;
class GeneratorEntity;

/// Automatic collection under load: one stage of many automated generators, and many handlers for each collection.
/// It needs no game data and shows nothing; whoever drives the context's clock runs it.
class AutoCollectStressTest {
 public:
  int numberOfGenerators = 100;
  int numberOfListeners = 100;
  /// The middle of the generators' durations, and how far they spread to each side of it, in seconds.
  std::int64_t speed = 1000;
  std::int64_t speedRange = 500;

  /// Binds the context and sets the stage going. The clock's millisecond seeds the durations.
  void Start(Context& context, const Clock& clock);

  [[nodiscard]] const std::vector<std::shared_ptr<GeneratorEntity>>& generatorsEntity() const {
    return _generatorsEntity;
  }
  /// Of all the handlers together.
  [[nodiscard]] std::int64_t handlerCalls() const { return _handlerCalls; }

 private:
  std::vector<std::shared_ptr<GeneratorEntity>> _generatorsEntity;
  std::int64_t _handlerCalls = 0;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
