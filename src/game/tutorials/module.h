#pragma once

#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/inject/container.h"
#include "engine/scene/component.h"

namespace qf::game {

/// The records of every kind of lesson, and the lessons' own conditions.
void AddTutorialRecords(RecordRegistry& types);
/// The name of every kind of lesson that a record may ask for, as `ITutorial::kind` gives it.
[[nodiscard]] std::vector<std::string> LessonKindNames();
void AddTutorialComponents(ComponentRegistry& types);
/// For the application.
void InstallTutorials(Container& container);

}  // namespace qf::game
