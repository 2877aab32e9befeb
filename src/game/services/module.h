#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddServiceComponents(ComponentRegistry& types);

/// What outlives a scene: settings, preferences, texts, the clock and sound.
void InstallServices(Container& container);
/// What every scene has of its own.
void InstallSceneServices(Container& container);
/// What needs the running content.
void InstallGameServices(Container& container);

}  // namespace qf::game
