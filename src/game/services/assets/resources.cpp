/*
 * Builds a path under resources/ from a bare name, reads the text and parses it, so a missing file
 * fails before parsing starts.
 */
#include "game/services/assets/resources.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/assets.h"

namespace qf::game {

Json ReadResource(const Application& app, std::string_view name) {
  const auto text = app.assets().Read(Assets::PathOf(name, "resources/", ".json"));
  if (!text) throw Error(Format("There is no resource '{0}'", name));
  return Json::Parse(*text);
}

}  // namespace qf::game
