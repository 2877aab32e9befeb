#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class ScreenManager;

/// All of it is in its template.
class CreditsScreen final : public UIScreen {};

/// Makes the button on its node open the credits.
class CreditsScreenButton final : public Component {
  void OnCreated() override;

  Injected<ScreenManager> m_screenManager{this};
};

}  // namespace qf::game
