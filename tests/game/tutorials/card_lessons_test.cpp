#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/services/prefs_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/new_character_screen.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

class CardLessons : public TestTown {
 protected:
  void Give(std::string_view id) {
    game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, 1);
  }
  ScreenManager& screens() { return game.Resolve<ScreenManager>(); }

  /// What the hand points at once it shows; the step's scene is read and a new card's screen closed meanwhile.
  [[nodiscard]] Button* Pointed(double seconds = 20) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      const auto& story = game.Resolve<IStoryActivity>();
      Button* target = game.Resolve<TutorialPointer>().target();
      if (story.IsPlaying()) {
        game.Run("tap continueStory");
      } else if (target && !story.HasQueuedSequences()) {
        return target;
      } else if (screens().IsShown<NewCharacterScreen>()) {
        game.Run("back");
      }
      Wait();
    }
    return nullptr;
  }
};

// The first costume's lesson leads through the CHARACTERS tab and its character's row to the arrow of the next
// costume, holding the back key meanwhile, and gives it back at its end, though no queued lesson runs.
TEST_F(CardLessons, TheFirstCostumesLessonGivesTheBackKeyBackAtItsEnd) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 30");
  Wait(3);
  Give("character_card_e1");
  Give("character_card_e1_01");
  std::vector<std::string> taps;
  while (Button* target = Pointed(taps.empty() ? 20 : 3)) {
    ASSERT_LT(taps.size(), 3U) << "the lesson has three steps";
    EXPECT_FALSE(screens().AllowHideUsingEscape()) << "while it points";
    taps.push_back(target->node().name());
    game.Run("tap " + target->node().Path());
    Wait();
  }
  ASSERT_EQ(taps.size(), 3U) << testing::PrintToString(taps);
  EXPECT_EQ(taps.back(), screens().GetScreen<UpgradeCharacterScreen>().RightCostumeButton().node().name());
  EXPECT_FALSE(game.Resolve<PrefsManager>().Get("is_first_costume", true));
  EXPECT_TRUE(screens().AllowHideUsingEscape());
  game.Run("back");
  Wait();
  EXPECT_FALSE(screens().IsShown<UpgradeCharacterScreen>()) << "the back key closes the upgrade screen";
}

}  // namespace
}  // namespace qf::game
