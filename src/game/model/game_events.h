#pragma once

#include <string>

#include "cranwork/progression/stage_events.h"

// The game's own events on the framework's bus.
namespace qf::game {

/// A stage is running, and "Game" is the active scene.
struct OrvikStageInitializedEvent final : cranwork::StageEvent {
  bool wasNew = false;

  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<OrvikStageInitializedEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

/// Comes before `OrvikStageInitializedEvent` when the stage is started for the first time.
struct OrvikNewStagePlayerEvent final : cranwork::IPlayerStateEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<OrvikNewStagePlayerEvent>; }
  void Apply() override {}
};

/// A live event has ended, and "Game" is the active scene.
struct OrvikEventEndedEvent final : cranwork::IEvent {
  std::string eventContentId;

  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<OrvikEventEndedEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

/// The player has agreed to the boss fight.
struct AscensionConfirmedEvent final : cranwork::IEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<AscensionConfirmedEvent>; }
};

struct SettingsUseMaxUpgradeChangedEvent final : cranwork::IEvent {
  static constexpr const char* ACTION_NAME = "button_clicked";

  bool oldValue = false;
  bool newValue = false;

  void Initialize(bool before, bool after) {
    oldValue = before;
    newValue = after;
  }
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<SettingsUseMaxUpgradeChangedEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

}  // namespace qf::game
