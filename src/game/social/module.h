#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddSocialComponents(ComponentRegistry& types);
void AddSocialRecords(RecordRegistry& types);
void InstallSocial(Container& container);

}  // namespace qf::game
