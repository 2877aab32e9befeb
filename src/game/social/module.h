#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddSocialComponents(ComponentRegistry& types);
void AddSocialRecords(RecordRegistry& types);
/// The social network, and who is logged in to it, for the whole run.
void InstallSocialNetwork(Container& application);
void InstallSocial(Container& container);

}  // namespace qf::game
