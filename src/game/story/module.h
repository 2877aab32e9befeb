#pragma once

#include "engine/scene/component.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddStoryComponents(ComponentRegistry& types);
void AddStoryRecords(RecordRegistry& types);
void AddStoryEvents(const cranwork::DependencyContainer& framework);
/// Binds the provider and the manager among the framework's services.
void BindStoryServices(cranwork::DependencyContainer& framework, Container& application);
void InstallStory(Container& container);

}  // namespace qf::game
