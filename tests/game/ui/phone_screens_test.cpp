#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/json.h"
#include "base/time.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/drive/sight.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/app/drive/screen_faults.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/quit_game_listener.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/panel/ui_generator_panel.h"
#include "support/live_event_entry.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// Walks the main screens at several stages and writes down what a player could not read, hit or see.
class PhoneScreens : public TestTown {
 protected:
  void Look(std::string_view where) {
    Wait(1);
    std::ranges::move(FindScreenFaults(game.app(), where), std::back_inserter(faults));
    const Sight sight(game.app());
    for (const char* arrow : {"edgeArrowUp", "edgeArrowDown"}) {
      if (sight.Find(arrow)) arrowsSeen.insert(arrow);
    }
  }

  /// What the town pays out is shown where it covers none of it, nor of the dock, however full: over the home tab.
  void WonRisesOverTheHomeTab(std::string_view stage) {
    game.Resolve<FloatingTextService>().DoFloatingFeedback({.currencyId = "soft_currency", .amount = 5});
    Wait(0.5);
    const Sight sight(game.app());
    const Sight::Item* won = sight.Find("floating_text/currency");
    const Sight::Item* home = sight.Find("hud/bars/bottomBar/homeTab");
    ASSERT_TRUE(won && home);
    if (!home->rect.Contains(won->rect.center()))
      faults.push_back(Format("{0}: what was won does not rise over the home tab", stage));
    for (const Sight::Item& item : sight.items()) {
      const Rect shared = item.rect.Intersection(won->rect);
      if ((item.isControl || item.node->Get<Text>()) && item.node->Path().find("/leftHud/dock/") != std::string::npos &&
          shared.size().x > 0.5f && shared.size().y > 0.5f) {
        faults.push_back(Format("{0}: what was won covers {1}", stage, item.node->Path()));
      }
    }
    Wait(1.5);
  }

  /// The dock's controls that stand whole in its view, each under its own name; those that do not are faults.
  std::vector<std::string> WholeDockControls(std::string_view where) {
    std::vector<std::string> whole;
    const Rect view = ScreenRect(At("dockList").Get<ScrollView>()->viewport());
    const Rect screen = game.app().renderer().screenRect();
    for (const Button* button : At("dockRow").FindAllInChildren<Button>()) {
      const Rect rect = ScreenRect(button->node());
      const bool inView = rect.min.x >= view.min.x - 1 && rect.max.x <= view.max.x + 1;
      if (inView && rect.Union(screen) == screen) {
        whole.emplace_back(button->node().name());
      } else {
        faults.push_back(Format("{0}: {1} is cut short", where, button->node().Path()));
      }
    }
    return whole;
  }

  /// As the town first opens: no strip of a building's controls stands half under the goals or the dock, and the
  /// first building's stands clear of both.
  void LookAtTheFirstView(std::string_view where) {
    Wait(1);
    const Sight sight(game.app());
    std::vector<const Sight::Item*> hud;
    for (std::string_view part : {"hud/overTown/goalArea/goalPanel", "hud/overTown/dock"}) {
      hud.push_back(sight.Find(part));
      ASSERT_TRUE(hud.back()) << where << ": " << part;
    }
    bool first = true;
    for (const auto& [id, panel] : game.Resolve<GeneratorPanelManager>().UIGeneratorPanels) {
      const Node* strip = panel ? panel->ShownStrip() : nullptr;
      const Sight::Item* seen = strip ? sight.Find(*strip) : nullptr;
      if (first && !seen) faults.push_back(Format("{0}: the first building's strip does not show", where));
      for (const Sight::Item* part : seen ? hud : std::vector<const Sight::Item*>{}) {
        const Rect under = seen->rect.Intersection(part->rect);
        if (under.empty() || (!first && under == seen->rect)) continue;
        faults.push_back(Format("{0}: the strip of {1} lies {2} under {3}", where, id,
                                under == seen->rect ? "wholly" : "half", part->node->Path()));
      }
      first = false;
    }
  }

  /// Closes screens until that one is on top.
  void BackTo(std::string_view screen) {
    for (int i = 0; i < 3 && ScreenClasses().back() != screen; ++i) {
      game.Run("back");
      Wait();
    }
  }

  std::vector<std::string> ScreenClasses() {
    std::vector<std::string> classes;
    const Json state = game.State();
    for (const Json& each : state["screens"].AsArray()) classes.push_back(each.AsString());
    return classes;
  }

  /// The town where the player stands, then at both ends of its street.
  void LookAtTheTown(std::string_view stage) {
    // The player may have stopped on a screen of its own.
    CloseScreens();
    Look(Format("{0}, the town", stage));
    for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
    Look(Format("{0}, the town's top", stage));
    for (int i = 0; i < 8; ++i) game.Run("drag 270 900 270 200");
    Look(Format("{0}, the town's foot", stage));
  }

  /// The town at both ends of its street, and each tab with a screen that it leads to.
  void LookAround(std::string_view stage) {
    LookAtTheTown(stage);
    WonRisesOverTheHomeTab(stage);
    const Sight sight(game.app());
    if (const Sight::Item* info = sight.Find("collector0/info"); info && sight.ReachablePoint(*info)) {
      Tap("collector0/info");
      Look(Format("{0}, a collector", stage));
      game.Run("back");
    }

    Tap("storeTab");
    Look(Format("{0}, the store", stage));
    Tap("charactersTab");
    Look(Format("{0}, the characters", stage));
    Tap("character_e1");
    Look(Format("{0}, a character", stage));
    BackTo("UICharacterListScreen");
    for (int i = 0; i < 6; ++i) game.Run("drag 270 800 270 250");
    Look(Format("{0}, the characters' end", stage));
    Tap("generatorsTab");
    Look(Format("{0}, the buildings", stage));
    {
      // Its upgrade, when the player has gathered the copies, opens the same screen.
      const Sight shown(game.app());
      const Sight::Item* details = shown.Find("generator_card_01/details");
      Tap(details && shown.ReachablePoint(*details) ? "generator_card_01/details" : "generator_card_01/upgrade");
    }
    Look(Format("{0}, a building", stage));
    Tap("UpgradeGeneratorScreen/characters");
    Look(Format("{0}, a building's helpers", stage));
    BackTo("UIGeneratorListScreen");
    Tap("mementosTab");
    Look(Format("{0}, the mementos", stage));
    Tap("homeTab");

    Tap("settingsButton");
    Look(Format("{0}, the settings", stage));
    game.Run("back");
    Wait();
  }

  /// Rich enough to open any shop, as a stage begins and its shops wait to be bought, the player is shown the edge
  /// arrows towards those beyond the town's view. These looks are for the arrows: what else they meet, such as a
  /// floating reward come meanwhile, is looked at with the stage. The glow is taken back afterwards.
  /// The back key, until the player stands in the town.
  void CloseScreens() {
    for (int i = 0; i < 3 && screens().AnyScreenShown(); ++i) {
      game.Run("back");
      Wait();
    }
  }

  /// At the fifth stage, with two offers running beside what the dock holds already.
  void CrowdTheDockAtStageFive() {
    game.Run("play stage 5");
    CloseScreens();
    for (const char* id : {"promo_offer_season_04", "offer_harbour"}) RunOffer(id, true);
    Wait(2);
  }

  void LookAtTheEdgeArrows(std::string_view stage) {
    CloseScreens();
    const std::size_t before = faults.size();
    const double glow = currencies().GetCurrencyAmount("idle_currency");
    currencies().AddCurrencyAmount("idle_currency", 1e15);
    for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
    Look(Format("{0}, rich, the town's top", stage));
    for (int i = 0; i < 8; ++i) game.Run("drag 270 900 270 200");
    Look(Format("{0}, rich, the town's foot", stage));
    const auto others =
        std::remove_if(faults.begin() + static_cast<std::ptrdiff_t>(before), faults.end(),
                       [](const std::string& fault) { return fault.find("edgeArrow") == std::string::npos; });
    faults.erase(others, faults.end());
    currencies().SetCurrencyAmount("idle_currency", glow);
  }

  /// The starter event and an edition of the back end are offered at the fifth stage.
  void OfferAnEditionOfTheBackEnd() {
    game.server().Publish("backend/events.json", Format(R"([
    {{"Id": 1, "Content": "event_001", "StartDate": "{0}", "Duration": 72, "Deleted": false, "Leaderboards": []}}])",
                                                        ToIso8601(game.clock().UtcNow() - kHour)));
  }

  /// Runs the offer for eight hours from now, as if it had never run.
  void RunOffer(const char* id, bool isLocal) {
    const auto offer = std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID(id));
    offer->specialOfferSavedData().Reset();
    offer->specialOfferData().RedefineDurationInSeconds(std::int64_t{3600} * 8);
    offer->StartSpecialOffer(game.Resolve<cranwork::ITimerService>().timestamp(), isLocal);
  }

  /// A sale of the offer wall from an hour ago for thirty days, served to the next start.
  void AnnounceAnOfferwallSale() {
    const auto written = [](Millis moment) {
      const CivilTime time = ToCivil(moment);
      return Format("{0:00}/{1:00}/{2} {3:00}:{4:00}:{5:00} {6}", time.month, time.day, time.year,
                    (time.hour + 11) % 12 + 1, time.minute, time.second, time.hour < 12 ? "AM" : "PM");
    };
    const Millis now = game.clock().UtcNow();
    Json settings = Json::Parse(game.server().Read("remote_settings.json").value_or("{}"));
    settings.Set("offerwall_sales", Json(Format(R"([{{"OfferwallStartTime":"{0}","OfferwallEndTime":"{1}"}}])",
                                                written(now - kHour), written(now + 30 * kDay))));
    game.server().Publish("remote_settings.json", settings.Dump());
  }

  /// The offer wall's sale shows on its button, its badge in place of the word over the button, and whole within the
  /// button's slot of the dock: clear of the dock's other controls and texts, inside the dock's view, and under
  /// nothing that stands in front of the dock.
  void LookAtTheSale(std::string_view where) {
    Look(where);
    const Sight sight(game.app());
    const Sight::Item* dock = sight.Find("dockList");
    ASSERT_TRUE(dock && sight.Find("offerwallButton")) << where;
    if (sight.Find("offerwallButton/title")) faults.push_back(Format("{0}: the word over the offer wall shows", where));
    const auto overlaps = [](const Rect& a, const Rect& b) {
      const Rect shared = a.Intersection(b);
      return shared.size().x > 0.5f && shared.size().y > 0.5f;
    };
    // Back to front, as they are drawn; what covers the whole screen holds the rest.
    const std::vector<Sight::Item>& items = sight.items();
    const Rect screen = game.app().renderer().screenRect();
    bool shown = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string path = items[i].node->Path();
      const bool ofTheSale = path.find("/offerwall") != std::string::npos && path.find("/sale") != std::string::npos;
      if (!ofTheSale || !items[i].node->Get<Graphic>()) continue;
      shown = true;
      const std::string_view name = items[i].node->name();
      const Rect rect = ScreenRect(*items[i].node);
      if (rect.Union(dock->rect) != dock->rect) faults.push_back(Format("{0}: the sale's {1} is cut off", where, name));
      for (std::size_t j = 0; j < items.size(); ++j) {
        const std::string other = items[j].node->Path();
        // What holds the dock's rows holds the offer wall too.
        if (other.find("/offerwall") != std::string::npos || path.starts_with(other + "/") ||
            items[j].rect.Union(screen) == items[j].rect) {
          continue;
        }
        const bool neighbour =
            other.find("/dock/") != std::string::npos && (items[j].isControl || items[j].node->Get<Text>());
        if ((neighbour || j > i) && overlaps(rect, items[j].rect)) {
          faults.push_back(Format("{0}: the sale's {1} {2} {3}", where, name, j > i ? "lies under" : "lies over",
                                  items[j].node->Path()));
        }
      }
    }
    if (!shown) faults.push_back(Format("{0}: the offer wall's sale does not show", where));
  }

  void ExpectNoFaults() const {
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  }

  std::vector<std::string> faults;
  /// The town's edge arrows, which stand over it only while something waits beyond its view.
  std::set<std::string> arrowsSeen;
};

TEST_F(PhoneScreens, EveryTextReadsEveryControlTakesAFingerAndNothingCoversEither) {
  game.Start();
  for (const int stage : {3, 5, 7}) {
    game.Run(Format("play stage {0}", stage));
    if (stage == 7) LookAtTheEdgeArrows("stage 7");
    // Not as far as the fight, which the player would walk into.
    for (int i = 0; i < 6 && !game.Resolve<cranwork::Content>().currentStage()->CanAscend(); ++i) game.Run("play 20");
    LookAround(Format("stage {0}", stage));
  }
  ExpectNoFaults();
  EXPECT_THAT(arrowsSeen, testing::ElementsAre("edgeArrowDown", "edgeArrowUp"));
}

TEST_F(PhoneScreens, AKeyShownInPlaceOfItsTextIsAFault) {
  game.Start();
  for (const auto& [shown, faulty] :
       {std::pair{"screen.ui_goal_panel.more_episodes_soon", true}, std::pair{"v1.0.2 and 2.5M", false}}) {
    At("goalPanel/header/stageName").Get<Text>()->SetText(shown);
    Look("the town");
    EXPECT_EQ(std::ranges::any_of(faults, [](const std::string& fault) { return fault.ends_with("shows its key"); }),
              faulty)
        << shown;
    faults.clear();
  }
}

// An event is a town of its own, under the taller goal area of its milestones, with its own screens.
TEST_F(PhoneScreens, AnEventsTownAndScreensReadAndTakeAFingerAsTheMainTownsDo) {
  game.Start();
  game.Run("play stage 5");
  Wait(2);
  Look("stage 5, the events' balloons in the dock");
  Tap("eventBalloon_event_local");
  game.Run("until node EventRewardScreen/confirm");
  Look("the regatta's screen, before it");
  Tap("EventRewardScreen/confirm");
  Wait(6);
  game.Run("start");
  Look("the regatta, as it opens");
  // Its lesson leads to the first building's unlocking, whose moment frames the town.
  const auto& first = *game.Resolve<GeneratorPanelManager>().UIGeneratorPanels.begin()->second;
  for (int i = 0; i < 30 && !first.Generator()->IsBought(); ++i) game.Run("play 1");
  const auto& camera = *game.app().scenes().Find<PardelCamera>();
  const auto& feedback = game.Resolve<FeedbackManager>();
  for (int i = 0; i < 100 && (feedback.IsPlaying() || camera.isFlying()); ++i) Wait(0.1);
  LookAtTheFirstView("the regatta, its first building unlocked");
  game.Run("play 48");
  // Past the new building's moment.
  Wait(6);
  LookAtTheTown("the regatta");
  for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
  Tap("milestonePanel/info");
  Look("the regatta's screen, while it runs");
  game.Run("back");
  Wait();
  Tap("storeTab");
  Look("the regatta, its store");
  Tap("charactersTab");
  Look("the regatta, its friends");
  Tap("generatorsTab");
  Look("the regatta, its buildings");
  Tap("homeTab");
  // Back in the main town and into the regatta again, which opens on its first building.
  Tap("eventBalloon_event_local");
  Tap("GenericScreen/confirm");
  Wait(6);
  game.Run("start");
  Tap("eventBalloon_event_local");
  Tap("EventRewardScreen/confirm");
  Wait(6);
  game.Run("start");
  LookAtTheFirstView("the regatta, entered again");
  ExpectNoFaults();
}

// With the lessons on, the event opens on the same view: its first lesson points at a counter of the HUD, which the
// town's camera has no need to move for.
TEST_F(PhoneScreens, AnEventsFirstLessonKeepsItsTownOnItsFirstView) {
  game.Start();
  game.Run("play stage 5");
  game.Quit();
  game.lessons = true;
  game.Start();
  Tap("eventBalloon_event_local");
  game.Run("until node EventRewardScreen/confirm");
  Tap("EventRewardScreen/confirm");
  Wait(6);
  game.Run("start");
  ASSERT_EQ(game.State()["content"].AsString(), "event_local");
  const Button* pointed = nullptr;
  for (int i = 0; i < 20 && !pointed; ++i) {
    const auto* pointer = game.app().scenes().container().TryResolve<TutorialPointer>();
    pointed = pointer ? pointer->target() : nullptr;
    if (!pointed) Wait();
  }
  ASSERT_NE(pointed, nullptr);
  EXPECT_TRUE(pointed->node().IsWithin(At("softCounter")));
  const auto& camera = *game.app().scenes().Find<PardelCamera>();
  for (int i = 0; i < 30 && camera.isFlying(); ++i) Wait(0.1);
  // The area that takes the counter's tap draws nothing, and the counter reads through it.
  Look("the regatta, its first lesson");
  LookAtTheFirstView("the regatta, its first lesson");
  // The next step's scene is told over the town, which is seen no more.
  game.Run("tap softCounter/tutorialArea");
  Wait();
  ASSERT_TRUE(game.Resolve<IStoryActivity>().IsPlaying());
  Look("the regatta, its second lesson's scene");
  ExpectNoFaults();
}

// At the fifth stage with the starter event and an edition of the back end offered, and two offers running, the dock
// holds all it can: each of its controls stands whole on the screen, at the size a finger needs.
TEST_F(PhoneScreens, ACrowdedDockKeepsEachOfItsControlsWholeOnTheScreen) {
  OfferAnEditionOfTheBackEnd();
  game.Start();
  CrowdTheDockAtStageFive();
  const Rect screen = game.app().renderer().screenRect();
  // The dock's controls that stand wholly on the screen.
  const auto whole = [&] {
    std::vector<std::string> shown;
    const Sight sight(game.app());
    for (const Sight::Item& item : sight.items()) {
      const Rect rect = ScreenRect(*item.node);
      if (item.isControl && item.node->Path().find("/dock/") != std::string::npos && rect.Union(screen) == screen) {
        shown.push_back(item.node->name());
      }
    }
    return shown;
  };
  Look("stage 5, a crowded dock");
  EXPECT_THAT(whole(), testing::IsSupersetOf({"storeBalloon", "buyMax", "eventBalloon_event_local",
                                              "eventBalloon_event_001", "offerwallButton",
                                              "offer_promo_offer_season_04", "offer_offer_harbour", "boost"}));

  // Beyond what the dock can hold by closing up, what its view cannot hold comes into it under a finger drawn across
  // the dock.
  for (const char* id : {"offer_welcome", "offer_second_chance"}) RunOffer(id, false);
  Wait(2);
  Look("stage 5, an overfull dock");
  EXPECT_THAT(whole(), testing::Not(testing::Contains("boost")));
  game.Run("drag 450 845 100 845");
  Wait(1);
  EXPECT_THAT(whole(), testing::Contains("boost"));
  Look("stage 5, an overfull dock at its end");
  // An upright drag that begins on the dock still moves the town.
  for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
  const float top = game.app().scenes().Find<PardelCamera>()->node().position().y;
  game.Run("drag 150 845 150 300");
  Wait(1);
  EXPECT_NE(game.app().scenes().Find<PardelCamera>()->node().position().y, top);
  ExpectNoFaults();
}

// At every stage, with two offers running beside what the dock holds already, and from the fifth, when events are
// first shown, two events among it, each of the dock's controls stands whole in its view and on the screen, and
// nothing covers another: neither a neighbour, nor the raised top of the chosen tab or a tab's badge below the dock,
// nor what was won.
TEST_F(PhoneScreens, ACrowdedDockAtEveryStageKeepsEachControlWholeAndUncovered) {
  // Two editions that outlast the whole game, besides the starter event of the fifth stage, which does not, and a
  // letter in the inbox.
  game.server().Publish("backend/events.json", Format(R"([
    {{"Id": 1, "Content": "event_001", "StartDate": "{0}", "Duration": 100000, "Deleted": false, "Leaderboards": []}},
    {{"Id": 1001, "Content": "event_mi01", "StartDate": "{0}", "Duration": 100000, "Deleted": false,
      "Leaderboards": []}}])",
                                                      ToIso8601(game.clock().UtcNow() - kHour)));
  game.server().Publish("backend/messages.json", R"([{"Id": "letter", "Title": "Hello", "Msg": "Hello",
    "AvailableDate": "2020-01-01T00:00:00Z", "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 5}]}])");
  game.Start();
  for (int stage = 1; stage <= 8; ++stage) {
    const std::string where = Format("stage {0}, a crowded dock", stage);
    game.Run(Format("play stage {0}", stage));
    CloseScreens();
    for (const char* id : {"promo_offer_season_04", "offer_harbour"}) RunOffer(id, true);
    Wait(2);
    Look(where);
    const std::vector<std::string> whole = WholeDockControls(where);
    EXPECT_THAT(whole, testing::IsSupersetOf(
                           {"offer_promo_offer_season_04", "offer_offer_harbour", "offerwallButton", "inboxButton"}))
        << where;
    if (stage >= 5) {
      EXPECT_EQ(std::ranges::count_if(whole, [](const std::string& name) { return name.starts_with("eventBalloon_"); }),
                2)
          << where;
    }
    WonRisesOverTheHomeTab(where);
  }
  ExpectNoFaults();
}

// While the offer wall runs a sale, its badge stands in place of the word over its button and within the button's
// slot of the dock, as the first stage opens and in the crowded dock of the fifth.
TEST_F(PhoneScreens, AnOfferwallSaleKeepsItsBadgeWithinItsButtonsSlotOfTheDock) {
  OfferAnEditionOfTheBackEnd();
  AnnounceAnOfferwallSale();
  game.Start();
  game.Run("play 40");
  // Past a celebration that the play began, which stands over the dock meanwhile.
  const auto& feedback = game.Resolve<FeedbackManager>();
  for (int i = 0; i < 100 && feedback.IsPlaying(); ++i) Wait(0.1);
  ASSERT_FALSE(feedback.IsPlaying());
  CloseScreens();
  LookAtTheSale("stage 1, a sale");
  CrowdTheDockAtStageFive();
  LookAtTheSale("stage 5, a sale in a crowded dock");
  ExpectNoFaults();
}

// The stand-in's editions, a regular event and a mini one, each entered as a new player would, open on their first
// buildings with the strips of their controls clear of the goals and the dock.
class EditionViews : public PhoneScreens, public testing::WithParamInterface<std::string> {};

TEST_P(EditionViews, OpenOnTheFirstBuildingsClearOfTheHud) {
  EnterEvent(game, GetParam());
  LookAtTheFirstView(GetParam());
  ExpectNoFaults();
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, EditionViews, testing::Values("event_001", "event_mi01"));

}  // namespace
}  // namespace qf::game
