/*
 * Offers two buttons that ask for an app review, one inside the app and one on the store page,
 * both through the scene's IAppReview.
 */
#include "base/log.h"
#include "game/debug/groups/groups.h"
#include "game/ui/dialogs/rate_the_app_screen.h"

namespace qf::game {
namespace {

struct ReviewOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void AskInAppReview() {
    auto& review = game.scene().Resolve<IAppReview>();
    // The answer decides only whether a warning is logged; the request goes out either way, so the
    // dialog can be tried at will.
    if (!review.ShouldAskForReview()) LogWarning("Should not ask for review, showing anyway!");
    // The callback captures nothing, so a late answer does not depend on this group or its scene.
    review.AskReviewInApp([](bool success) {
      success ? LogInfo("In App review asked successfully.") : LogError("Failed asking In App review.");
    });
  }
};

using Row = OptionRow<ReviewOptions>;
constexpr Row kRows[] = {
    {"AskinAppReview", [](ReviewOptions& g) { g.AskInAppReview(); }},
    {"AskStoreReview", [](ReviewOptions& g) { g.game.scene().Resolve<IAppReview>().AskReviewOnStorePage(); }},
};

}  // namespace

const OptionGroupKind& ReviewGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("InAppReview");
  return kKind;
}

}  // namespace qf::game
