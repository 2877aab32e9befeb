#pragma once

#include <string>
#include <vector>

#include "base/files.h"
#include "base/json.h"
#include "base/text.h"
#include "game/services/analytics/module.h"
#include "support/test_game.h"

namespace qf::game {

/// What a service's file holds, once the calls that the game keeps for the next pass of its save are written.
inline std::string AnalyticsText(TestGame& game, const std::string& service) {
  game.Resolve<AnalyticsFiles>().Flush();
  return ReadFile(game.dataFolder() / "analytics" / (service + ".jsonl")).value_or("");
}

/// The calls that the game's own catalogue has sent so far, in order; a line that does not parse, or names no event,
/// is passed over.
inline std::vector<Json> CatalogueCalls(TestGame& game) {
  std::vector<Json> calls;
  for (const std::string& line : Split(AnalyticsText(game, "firebase"), '\n')) {
    auto call = Json::TryParse(line);
    if (call && (*call)["name"].isString()) calls.push_back(std::move(*call));
  }
  return calls;
}

/// The names of the call's parameters, in the order sent.
inline std::vector<std::string> ParameterNames(const Json& call) {
  std::vector<std::string> names;
  for (const Json& parameter : call["parameters"].AsArray()) names.push_back(parameter.AsArray().front().AsString());
  return names;
}

}  // namespace qf::game
