#pragma once

#include <memory>

#include "base/signal.h"
#include "cranwork/story/plot_point_data_provider.h"

namespace qf::cranwork {

class IEventManager;
class Stage;

/// Watches the event bus for one happening, and reports it every time until it is cleaned up.
class IPlotPointActivationCondition {
 public:
  virtual ~IPlotPointActivationCondition() = default;

  virtual void Start(IEventManager& eventManager, const std::shared_ptr<Stage>& stage) = 0;
  /// Drops the listeners and stops watching. A listener may call it.
  virtual void Cleanup() = 0;

  Signal<> onConditionMet;
};

class IPlotPointActivationConditionData : public IPlotPointData {
 public:
  /// A new one each time, not yet started.
  [[nodiscard]] virtual std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const = 0;
};

}  // namespace qf::cranwork
