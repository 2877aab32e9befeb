#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/lifetime.h"
#include "base/signal.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/plot_point_data_provider.h"

namespace qf::cranwork {

class IPlotPointActivationConditionData;
class Stage;

/// Watches the event bus for one happening, and reports it every time until it is cleaned up.
class PlotPointActivationCondition {
 public:
  explicit PlotPointActivationCondition(std::shared_ptr<const IPlotPointActivationConditionData> data)
      : _data(std::move(data)) {}

  /// Tests nothing: what has already happened does not count.
  void Start(IEventManager& eventManager, const std::shared_ptr<Stage>& stage);
  /// Drops the listeners and stops watching. A listener may call it.
  void Cleanup();

  [[nodiscard]] const Signal<>& onConditionMet() const { return _onConditionMet; }
  /// For the kinds that hand over a value. These never raise `onConditionMet`.
  [[nodiscard]] const Signal<int>& onConditionMetParam() const { return _onConditionMetParam; }

  // What a record's `Watch` is written with.

  /// Met now, for a record that watches something other than the event bus.
  void Met() { _onConditionMet.Emit(); }

  [[nodiscard]] const std::shared_ptr<Stage>& stage() const { return _stage; }

  /// Met by each `E` that passes the test.
  template <class E>
  void MetWhen(std::function<bool(const E&)> test, Instance instance = {}) {
    _watching += _eventManager->Subscribe<E>(_watching.Guard([this, test = std::move(test)](const E& event) {
      if (test(event)) _onConditionMet.Emit();
    }),
                                             instance);
  }

  /// Met, with a value, by each `E` for which there is one.
  template <class E>
  void MetWith(std::function<std::optional<int>(const E&)> valueOf) {
    MetWhen<E>([this, valueOf = std::move(valueOf)](const E& event) {
      if (const auto value = valueOf(event)) _onConditionMetParam.Emit(*value);
      return false;
    });
  }

  /// Met by every `E`.
  template <class E>
  void MetBy(Instance instance = {}) {
    MetWhen<E>([](const E&) { return true; }, instance);
  }

 private:
  std::shared_ptr<const IPlotPointActivationConditionData> _data;
  IEventManager* _eventManager = nullptr;
  std::shared_ptr<Stage> _stage;
  Lifetime _watching;
  Signal<> _onConditionMet;
  Signal<int> _onConditionMetParam;
};

/// A kind of condition is a record that says what to watch. Stories, tutorials and offers name these by id.
class IPlotPointActivationConditionData : public IPlotPointData {
 public:
  static constexpr std::string_view kKind = "IPlotPointActivationConditionData";
  [[nodiscard]] std::string_view kind() const final { return kKind; }

  /// A new one each time, not yet started.
  [[nodiscard]] std::shared_ptr<PlotPointActivationCondition> CreateCondition() const;

  /// Called when the condition is started. The condition keeps the record alive.
  virtual void Watch(PlotPointActivationCondition& condition) const = 0;
};

}  // namespace qf::cranwork
