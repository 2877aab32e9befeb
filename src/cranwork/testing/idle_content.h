#pragma once

#include <string>

#include "cranwork/runtime/entities_database.h"

namespace qf::cranwork {

/// The least content that earns by itself. It has the stages "stage_1" and "stage_2", each with the same free
/// generators "generator_0", "generator_1"..., which pay 1 "coins" a second, and the timed boosts "short_boost" and
/// "long_boost", which double that for one minute and for two.
[[nodiscard]] EntitiesDatabase MakeIdleContent(const std::string& contentId, int generatorCount = 1);

/// Buys and automates every generator that is loaded.
void AutomateGenerators(const DependencyContainer& container);

}  // namespace qf::cranwork
