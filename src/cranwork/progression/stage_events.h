#pragma once

#include <memory>

#include "cranwork/progression/stage.h"
#include "cranwork/runtime/runtime_events.h"

// All of these are sent for the stage.
namespace qf::cranwork {

class CurrencyManager;

struct StageEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<Stage> stage() const { return entityAs<Stage>(); }
};

struct StageInitializedEvent final : StageEvent {
  /// The stage had not been started before.
  bool wasNew = false;

  EventTypes dispatchAs() const override { return kDispatchAs<StageInitializedEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

/// Sent once, by the claim that completes the required number of goals.
struct AscensionAvailableEvent final : StageEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<AscensionAvailableEvent>; }
};

/// The first start: sets the start currency.
class NewStagePlayerEvent final : public IPlayerStateEvent {
 public:
  explicit NewStagePlayerEvent(CurrencyManager& currencyManager) : _currencyManager(currencyManager) {}

  std::shared_ptr<Stage> stage;

  void Initialize(std::shared_ptr<Stage> subject) { stage = std::move(subject); }
  EventTypes dispatchAs() const override { return kDispatchAs<NewStagePlayerEvent>; }
  void OnReturnToPool() override { stage = nullptr; }

 protected:
  void Apply() override;

 private:
  CurrencyManager& _currencyManager;
};

}  // namespace qf::cranwork
