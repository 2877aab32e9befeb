/*
 * Fetches the current scene's container anew at each call for `Deserialize`.
 */
#include "game/services/json_converter.h"

#include "engine/application.h"
#include "engine/scene/scenes.h"

namespace qf::game {

Container& JsonwellConverter::sceneContainer() const { return app().scenes().container(); }

}  // namespace qf::game
