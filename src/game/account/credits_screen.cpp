/*
 * Opens the credits on the button's click, or does nothing when the manager has no such screen.
 */
#include "game/account/credits_screen.h"

#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {

void CreditsScreenButton::OnCreated() {
  OnOwnClick(*this, [this] {
    if (auto* screen = m_screenManager->TryGetScreen<CreditsScreen>()) screen->Show();
  });
}

}  // namespace qf::game
