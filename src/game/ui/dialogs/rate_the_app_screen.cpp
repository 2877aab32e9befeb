/*
 * The confirm button opens the store page for a review through the bound IAppReview and then hides
 * the dialog.
 */
#include "game/ui/dialogs/rate_the_app_screen.h"

#include "engine/ui/button.h"

namespace qf::game {

void RateTheAppScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_confirmButton", m_confirmButton);
}

void RateTheAppScreen::OnInit() {
  OnClick(m_confirmButton, [this] {
    m_appReview->AskReviewOnStorePage();
    Hide();
  });
}

}  // namespace qf::game
