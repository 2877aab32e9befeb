#pragma once

#include <string>
#include <vector>

#include "base/files.h"
#include "base/json.h"
#include "base/text.h"
#include "support/test_game.h"

namespace qf::game {

/// The calls that the game's own catalogue has written to the data folder so far, in order; a line that does not
/// parse, or names no event, is passed over.
inline std::vector<Json> CatalogueCalls(const TestGame& game) {
  std::vector<Json> calls;
  const auto text = ReadFile(game.dataFolder() / "analytics" / "firebase.jsonl");
  for (const std::string& line : Split(text.value_or(""), '\n')) {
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
