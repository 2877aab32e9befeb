#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

/// The request to allow tracking for adverts. All of it is in its template.
class IDFAScreen final : public UIScreen {};

}  // namespace qf::game
