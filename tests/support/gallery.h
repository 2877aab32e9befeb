#pragma once

#include "engine/scene/node.h"

namespace qf {

/// Mounts the packed content and tests/gallery/ for `mounts`' lifetime, and adds the gallery to the scene.
/// "collect" counts up "glow", "open" shows the dialog "gift", and "claim" and "close" hide it.
Node& OpenGallery(Application& app, Lifetime& mounts);

}  // namespace qf
