#pragma once

#include "cranwork/progression/event_settings.h"

namespace qf::game {

/// Settings whose duration is the back end's: each start of the game sets it from the running edition.
struct OrvikEventSettingsData final : cranwork::EventSettingsData {
  void SetEventDurationInSeconds(float seconds) { _eventDurationInSeconds = seconds; }
};

}  // namespace qf::game
