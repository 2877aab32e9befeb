/*
 * Plays the sample game by tapping its widgets, and checks both the economy behind them and the
 * text they show. Open mounts the sample, instantiates a scene and waits until its container can
 * give the Content, so it comes first in each test of the fixture. Stories and dialogs lie over
 * the widgets and are tapped away before a test goes on. The debug tools are judged mainly by the
 * lines they log, and the last test checks the input filter of the currency tool without a scene.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/tools/canvas_ui.h"
#include "cranwork/tools/economy_views.h"
#include "cranwork/tools/producer_views.h"
#include "cranwork/tools/tool_components.h"
#include "engine/assets/assets.h"
#include "engine/drive/driver.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf::cranwork {
namespace {

using DialogId = CanvasGenericDialog::DialogId;
using testing::Contains;
using testing::HasSubstr;

// The sample scene on its own database, played by taps as a developer would.
class SampleTest : public testing::Test {
 protected:
  void Open(const std::string& scene) {
    // Registered before the template is instantiated, because the scene is made of these
    // components.
    AddToolComponents(test.app.componentTypes());
    test.MountContent();
    test.lifetime +=
        test.app.assets().Mount(std::make_shared<FolderSource>(ProgramFolder() / "../share/quillfens-sample"));
    Template::Named(test.app, "sample/" + scene)->Instantiate(test.scene());
    ASSERT_TRUE(test.StepUntil([&] {
      // The scene takes some frames to start, and asking for its container or content may throw
      // until then. That counts as not ready yet, so the stepping goes on.
      try {
        // main() is tested first because container() goes through it without a check of its own.
        return main() && container().TryResolve<Content>();
      } catch (const Error&) {
        return false;
      }
    }));
    dialog = test.scene().FindInChildren<CanvasGenericDialog>(Search::All);
    // Dialogs are recorded in the order they open, but one that opened while the scene was
    // starting came before this subscription and is missing from the list.
    test.lifetime += dialog->onDialogOpened().Subscribe([this] { opened.push_back(dialog->currentDialogId()); });
  }

  CanvasMain* main() const { return test.scene().FindInChildren<CanvasMain>(Search::All); }
  DependencyContainer& container() const { return main()->dependencyContainer(); }
  Content& content() const { return container().Resolve<Content>(); }
  double coins() const { return container().Resolve<CurrencyManager>().GetCurrencyAmount("coins"); }
  // Throws instead of returning null, so a missing node is reported with its path.
  Node& Named(std::string_view path) const {
    Node* node = test.scene().Find(path);
    if (!node) throw Error(Format("no node {0}", path));
    return *node;
  }

  /// Taps when it is there to be tapped.
  bool TapIfReady(Node* node) {
    // A null node is simply not ready, so callers may pass the result of a Find straight in.
    // Hidden nodes, nodes without a button and disabled buttons give false as well.
    if (!node || !node->isActive()) return false;
    const Button* button = node->Get<Button>();
    if (!button || !button->IsInteractable()) return false;
    test.Tap(*node);
    return true;
  }

  /// The story over the front end, and the dialog, go away as a developer taps them away.
  bool TapAwayWhatCovers() {
    // At most one thing is tapped in a call, the story before the dialog. The result says whether
    // something was tapped, so callers repeat the call until it is false.
    Node* player = test.scene().FindInChildren<PlotPointController>(Search::All)->node().Find("next");
    if (TapIfReady(player)) return true;
    return dialog->isShowing() && TapIfReady(dialog->node().Find("okay"));
  }

  TestApp test{{.windowWidth = 540, .windowHeight = 1700}};
  // Null until Open has found it; the scene owns it.
  CanvasGenericDialog* dialog = nullptr;
  std::vector<DialogId> opened;
};

TEST_F(SampleTest, PlaysToTheNextStageByItsWidgets) {
  Open("story");
  // The limit makes a game that no longer progresses fail at the assertion below instead of
  // running forever. A pass first clears what covers the widgets, then ascends if possible, and
  // then taps goals and generators.
  for (int step = 0; step < 4000 && content().currentStageId() == "stage_1"; ++step) {
    if (TapAwayWhatCovers()) continue;
    if (TapIfReady(Named("ascendButton").isActive() ? &Named("ascendButton") : nullptr)) continue;
    bool tapped = false;
    // The tap stands on the right of |=, so it is carried out even when an earlier one succeeded;
    // a short-circuiting || would stop at the first.
    for (CanvasGoalView* goal : test.scene().FindAllInChildren<CanvasGoalView>())
      tapped |= TapIfReady(goal->node().Find("claim"));
    for (CanvasGeneratorView* generator : test.scene().FindAllInChildren<CanvasGeneratorView>()) {
      for (const char* button : {"buy", "collect", "buyUnit"}) tapped |= TapIfReady(generator->node().Find(button));
    }
    // Half a second is stepped just when nothing could be tapped, so waiting never takes the place
    // of an available action.
    if (!tapped) test.StepSeconds(0.5);
  }
  ASSERT_EQ(content().currentStageId(), "stage_2");
  // Gives the views time to follow the new stage before their text and number are checked.
  test.StepFrames(2);
  EXPECT_THAT(opened, Contains(DialogId::UnitTargetHit));
  EXPECT_THAT(opened, Contains(DialogId::GoalClaimed));
  EXPECT_THAT(opened, Contains(DialogId::Ascension));
  EXPECT_EQ(Named("stageId").Get<Text>()->text(), "Stage ID: stage_2");
  EXPECT_EQ(test.scene().FindAllInChildren<CanvasGeneratorView>().size(), 2);
}

// A live event from its start button to its rewards, through its own content and back.
TEST_F(SampleTest, PlaysALiveEventAndClaimsItsRewards) {
  Open("story");
  while (TapAwayWhatCovers()) continue;
  ASSERT_TRUE(TapIfReady(&Named("event/start")));
  EXPECT_FALSE(Named("event/start").isActive());
  ASSERT_TRUE(TapIfReady(&Named("event/enter")));
  // content() resolves anew at each call, so after entering it gives the content of the event and
  // no longer that of the main game.
  ASSERT_EQ(content().contentData().id(), "lantern_fair");
  EXPECT_FALSE(Named("ascend").isActive());
  EXPECT_FALSE(Named("event").isActive());
  EXPECT_TRUE(Named("returnBar").isActive());
  EXPECT_FALSE(Named("trunkView").isActive()) << "the event has no trunk";
  ASSERT_TRUE(Named("milestonesPanel").isActive());
  EXPECT_EQ(test.scene().FindAllInChildren<CanvasMilestoneView>().size(), 2);
  EXPECT_FALSE(Named("boostRun").Get<Button>()->IsInteractable()) << "the event has no boost to choose";
  // The cards of the main content stay listed, cleaned up, and a change of availability leaves them be.
  const auto wicks = container().Resolve<CurrencyManager>().GetCurrency("wicks");
  container().Resolve<IEventManager>().SendFor<ToggleAvailablePlayerEvent>(wicks, wicks, true);

  ASSERT_TRUE(TapIfReady(&Named("generator/buy")));
  // Ends when the milestone is full or after 400 passes, at most 200 seconds of waiting; the check
  // after the loop tells which it was.
  for (int step = 0; step < 400 && Named("milestone/amount").Get<Text>()->text() != "30 / 30"; ++step) {
    if (!TapAwayWhatCovers() && !TapIfReady(&Named("generator/collect"))) test.StepSeconds(0.5);
  }
  EXPECT_EQ(Named("milestone/amount").Get<Text>()->text(), "30 / 30");
  // The event is ended before going back, and its rewards are then claimed from the main content.
  ASSERT_TRUE(TapIfReady(&Named("returnBar/end")));
  ASSERT_TRUE(TapIfReady(&Named("returnBar/back")));
  ASSERT_EQ(content().contentData().id(), "sample_game");
  while (TapAwayWhatCovers()) continue;
  EXPECT_EQ(Named("trunkView/name").Get<Text>()->text(), "bread_basket");
  EXPECT_TRUE(TapIfReady(&Named("trunkView/finish")));

  // Read only now, after the stories and dialogs are gone, so that the difference is the reward of
  // 10 alone.
  const double gems = container().Resolve<CurrencyManager>().GetCurrencyAmount("gems");
  ASSERT_TRUE(TapIfReady(&Named("event/claim")));
  EXPECT_EQ(container().Resolve<CurrencyManager>().GetCurrencyAmount("gems"), gems + 10);
  EXPECT_EQ(dialog->currentDialogId(), DialogId::EventRewardsClaimed);
  EXPECT_THAT(Named("dialog/body").Get<Text>()->text(), HasSubstr("lantern_fair"));
  // Closes the dialog of the rewards, which was opened by the claim.
  TapAwayWhatCovers();
  EXPECT_FALSE(Named("event/claim").isActive());
  EXPECT_EQ(Named("event/error").Get<Text>()->text(), "Rewards have been claimed!");
}

// The welcome back counts what the automated bakery made while away, and shows the hours within the day.
TEST_F(SampleTest, WelcomesBackWithWhatAutomationEarned) {
  Open("story");
  while (TapAwayWhatCovers()) continue;
  ASSERT_TRUE(TapIfReady(&Named("generator/buy")));
  // Granted directly instead of earned, to make the automate button ready. The next frame lets the
  // views react, and may bring up a story or dialog that has to be tapped away.
  container().Resolve<CurrencyManager>().AddCurrencyAmount("gems", 5);
  test.StepFrames(1);
  while (TapAwayWhatCovers()) continue;
  ASSERT_TRUE(TapIfReady(&Named("generator/automate")));
  ASSERT_TRUE(content().currentStage()->GetGenerator("bakery_1")->IsAutomated());
  Driver driver(test.app, test.clock);
  // 93600 seconds are 26 hours, a day and two hours, so the text below reads 02:00:00 and not
  // 26:00:00.
  ASSERT_TRUE(driver.Execute("away 93600")["ok"].AsBool());
  test.StepFrames(2);
  ASSERT_TRUE(Named("welcomeBack/panel").isActive());
  const std::string body = Named("welcomeBack/body").Get<Text>()->text();
  EXPECT_THAT(body, HasSubstr("The automated generators kept working.\n Away Time: 02:00:00"));
  EXPECT_THAT(body, HasSubstr("\ncoins: "));
  test.Tap(Named("welcomeBack/collect"));
  EXPECT_FALSE(Named("welcomeBack/panel").isActive());
  // Collecting clears the text as well as hiding the panel, so no old summary is left for the next
  // return.
  EXPECT_EQ(Named("welcomeBack/body").Get<Text>()->text(), "");
}

// The trunk runs out at a tap and pays its purse; a trade is offered after the cooldown and changes hands.
TEST_F(SampleTest, TheTrunkAndTradePanelsAct) {
  Open("story");
  while (TapAwayWhatCovers()) continue;
  // The claim opens up when the trunk's time has run out, which the finish button brings about at
  // once.
  ASSERT_FALSE(Named("trunkView/claim").Get<Button>()->IsInteractable());
  ASSERT_TRUE(TapIfReady(&Named("trunkView/finish")));
  test.StepFrames(1);
  EXPECT_EQ(Named("trunkView/left").Get<Text>()->text(), "0:00:00");
  const double before = coins();
  ASSERT_TRUE(TapIfReady(&Named("trunkView/claim")));
  EXPECT_GE(coins(), before + 40);
  // Claiming starts the trunk over, so it can be finished again.
  EXPECT_TRUE(Named("trunkView/finish").Get<Button>()->IsInteractable());

  // Without a second currency obtained there is nothing to trade, cooldown after cooldown.
  test.StepSeconds(25);
  EXPECT_EQ(Named("tradeView/offer").Get<Text>()->text(), "No Trades Available");
  EXPECT_FALSE(Named("tradeView/accept").Get<Button>()->IsInteractable());
  // Only what has been obtained is traded, and gems need 20 to be given.
  container().Resolve<CurrencyManager>().AddCurrencyAmount("coins", 100);
  container().Resolve<CurrencyManager>().AddCurrencyAmount("gems", 1);
  // Having the currencies does not bring an offer at once; the next cooldown does, hence the wait
  // of up to 15 seconds below.
  EXPECT_EQ(Named("tradeView/offer").Get<Text>()->text(), "No Trades Available");
  ASSERT_TRUE(test.StepUntil([&] { return Named("tradeView/accept").Get<Button>()->IsInteractable(); }, 15));
  EXPECT_THAT(Named("tradeView/offer").Get<Text>()->text(),
              HasSubstr("Last Timer Found Trade: 20 of coins for 2 of gems"));
  // The offer follows what the player holds of what it asks for.
  auto& currencies = container().Resolve<CurrencyManager>();
  const double held = coins();
  // Leaves exactly 10 coins, fewer than the 20 that the offer asks for. Adding the same amount
  // back restores what was held.
  currencies.RemoveCurrencyAmount("coins", held - 10);
  EXPECT_FALSE(Named("tradeView/accept").Get<Button>()->IsInteractable());
  currencies.AddCurrencyAmount("coins", held - 10);
  EXPECT_TRUE(Named("tradeView/accept").Get<Button>()->IsInteractable());
  const double coinsBefore = coins();
  test.Tap(Named("tradeView/accept"));
  EXPECT_EQ(coins(), coinsBefore - 20);
  // The one gem granted above and the two from the trade.
  EXPECT_EQ(container().Resolve<CurrencyManager>().GetCurrencyAmount("gems"), 3);
  // An accepted offer is used up and cannot be taken twice.
  EXPECT_EQ(Named("tradeView/offer").Get<Text>()->text(), "No Trades Available");
}

TEST_F(SampleTest, DrivesEveryDebugToolOnce) {
  Open("story");
  Driver driver(test.app, test.clock);
  // Runs one line of the driver and expects it to succeed; on failure the line and the whole
  // answer are shown.
  const auto run = [&](const std::string& line) {
    const Json answer = driver.Execute(line);
    EXPECT_TRUE(answer["ok"].AsBool()) << line << ": " << answer.Dump();
  };
  while (TapAwayWhatCovers()) continue;
  // Capturing starts once the opening stories are gone, so the lines found below come from the
  // tools.
  LogCapture log;
  // Opens the debug panel, whose tools must be visible before they can be tapped.
  run("tap debugToggle");

  run("tap currencyTool/amount");
  // Q and the exclamation mark are refused while typing, which leaves 1.5K, or 1500.
  run("type 1.Q5K!");
  EXPECT_EQ(Named("currencyTool/amount").Get<TextInput>()->text(), "1.5K");
  const double before = coins();
  run("tap currencyRun");
  EXPECT_EQ(coins(), before + 1500);
  EXPECT_THAT(log.infos, Contains("Debug: Granting Currency coins x1,500"));
  // Beyond the double's range, and twice the largest amount it holds: neither reaches the save.
  for (const char* amount : {"1zz", "0zz", "170dt", "170dt"}) {
    Named("currencyTool/amount").Get<TextInput>()->SetText(amount);
    run("tap currencyRun");
  }
  EXPECT_TRUE(std::isfinite(coins()));
  EXPECT_THAT(log.infos, Contains("Debug: 170dt is an invalid value"));
  EXPECT_THAT(log.infos, Contains("Debug: 1zz is an invalid value"));

  run("tap boostRun");
  EXPECT_THAT(log.infos, Contains("Debug: Incrementing Timed Boost double_pay"));
  run("tap rewardRun");
  EXPECT_THAT(log.infos, Contains(HasSubstr("Debug: Granting Gacha cards")));
  const Millis now = container().Resolve<ITimerService>().timestamp();
  const double coinsBeforeSkip = coins();
  Named("timeSkipTool/seconds").Get<TextInput>()->SetText("3600");
  run("tap timeSkipRun");
  EXPECT_THAT(log.infos, Contains(HasSubstr("Debug: Skipping 3600 seconds forwards granting")));
  // An hour is granted while less than a second passes on the timer service: the skip pays for the
  // time without moving the clock.
  EXPECT_LT(container().Resolve<ITimerService>().timestamp() - now, 1000) << "the clock stays";
  // Equality is allowed, since no generator has been bought in this test and there may be nothing
  // to earn.
  EXPECT_GE(coins(), coinsBeforeSkip);

  run("tap plotPointRun");
  EXPECT_THAT(log.infos, Contains("Debug: Playing Plot Point Sequence welcome"));
  while (TapAwayWhatCovers()) continue;

  run("tap ascendRun");
  EXPECT_TRUE(content().currentStage()->CanAscend());
  while (TapAwayWhatCovers()) continue;
  run("tap contentRun");
  EXPECT_THAT(log.infos, Contains("Debug: Switching to Content sample_game"));
}

// In the second stage the mill needs a card that is not available, so no upgrade ever raises it: the tool gives up
// on that card and still completes the goals.
TEST_F(SampleTest, TheAscendToolStopsWhereNothingProgresses) {
  Open("story");
  while (TapAwayWhatCovers()) continue;
  test.Tap(Named("debugToggle"));
  test.Tap(Named("ascendRun"));
  // The tool only brings the stage to where it can ascend, so the ascension itself is started
  // here.
  content().BeginAscension();
  test.StepFrames(2);
  while (TapAwayWhatCovers()) test.StepFrames(1);
  ASSERT_EQ(content().currentStageId(), "stage_2");
  // Starts after the run in the first stage, so the warning must come from the run in the second.
  LogCapture log;
  test.Tap(Named("ascendRun"));
  EXPECT_THAT(log.warnings, Contains(HasSubstr("miller_card")));
  // The mill stays unbought, and still the stage can ascend: giving up on one card does not keep
  // the tool from the goals.
  EXPECT_FALSE(content().currentStage()->GetGenerator("mill_2")->IsBought());
  EXPECT_TRUE(content().currentStage()->CanAscend());
}

TEST_F(SampleTest, TheExampleContextKeepsOnlyTheUserInMemory) {
  Open("example");
  // The saves of the example lie in a folder of their own name below the save root.
  const Path saves = Context::SaveRoot(test.app.device().dataFolder()) / "example";
  test.StepSeconds(1);
  EXPECT_FALSE(std::filesystem::exists(saves / "user_saved_data.json"));
  // Some file must have been written, whatever its name. If the folder does not exist, is_empty
  // throws, and that fails the test too.
  EXPECT_TRUE(std::filesystem::exists(saves / "sample_game.json") || !std::filesystem::is_empty(saves));
  // The user's record exists and has been used although no file holds it, so it lives in memory.
  EXPECT_FALSE(main()->userSavedData().isNew());
}

// The example's root view hosts a time skip of its own: shown from the start, whatever the Debug button says, and at
// work as the panel's tools are.
TEST_F(SampleTest, ARootViewWithOneToolShowsItAndWorksIt) {
  Open("example");
  ASSERT_NE(test.scene().FindInChildren<CanvasDebugUI<CanvasDebugTimeSkipTool>>(Search::All), nullptr);
  EXPECT_TRUE(Named("quickSkip").isActive());
  // Both hosts carry the same kind of tool, so this tells the root view's own from the one in the
  // panel.
  EXPECT_FALSE(Named("timeSkipTool").isActive()) << "the panel's own stays hidden";
  LogCapture log;
  Named("quickSkip/quickSeconds").Get<TextInput>()->SetText("60");
  test.Tap(Named("quickSkip/quickSkipRun"));
  EXPECT_THAT(log.infos, Contains(HasSubstr("Debug: Skipping 60 seconds forwards granting")));
  // Running the quick skip must not bring up the panel's tool either.
  EXPECT_FALSE(Named("timeSkipTool").isActive());
  EXPECT_EQ(test.scene().Find("quickSkip"), &Named("quickSkip"));
}

// A card that can be upgraded has its button's colours and one listener, the entry's: a click upgrades it once.
TEST_F(SampleTest, TheCardsUpgradeButtonTakesItsColoursAndOneListener) {
  Open("example");
  auto* view = test.scene().FindInChildren<CanvasUpgradeableCurrencyView>(Search::All);
  ASSERT_NE(view, nullptr);
  Button& upgrade = *view->node().Find("upgrade")->Get<Button>();
  int strays = 0;
  // Added before the card can be upgraded. If it is still silent after the click, the entry has
  // replaced the listeners and not just added its own beside them.
  const Subscription stray = upgrade.onClick().Subscribe([&strays] { ++strays; });
  auto& currencies = container().Resolve<CurrencyManager>();
  const auto card = currencies.GetUpgradeableCurrency("baker_card");
  ASSERT_TRUE(card && card->available());
  const int level = card->level();
  // Enough coins and copies of the card for an upgrade, so the button becomes ready within the
  // next frames.
  currencies.AddCurrencyAmount("coins", 1e6);
  currencies.AddCurrencyAmount("baker_card", 50);
  test.StepFrames(2);
  ASSERT_TRUE(upgrade.IsInteractable());
  ASSERT_TRUE(upgrade.colors());
  EXPECT_EQ(upgrade.colors()->normal, *Color::Parse("#FFF3C4"));
  EXPECT_EQ(upgrade.colors()->pressed, *Color::Parse("#D8BE6A"));
  EXPECT_EQ(upgrade.colors()->highlighted, *Color::Parse("#FFF8DE"));
  // The button is neither hovered nor pressed, so its image shows the normal colour.
  EXPECT_EQ(upgrade.image()->color(), upgrade.colors()->normal);
  upgrade.Click();
  // Exactly one level for one click; a listener bound twice would raise the card by two.
  EXPECT_EQ(card->level(), level + 1);
  EXPECT_EQ(strays, 0);
}

// A generator whose cycle is shorter than 200 ms shows a full automation bar with the stripes sliding over it: their
// texture moves left by a hundredth a frame, and the image itself stays where it is.
TEST_F(SampleTest, TheStripesOfAFastGeneratorSlideInTheirTexture) {
  Open("example");
  auto& currencies = container().Resolve<CurrencyManager>();
  // Enough of both currencies to buy and automate the generator below.
  currencies.AddCurrencyAmount("coins", 1e6);
  currencies.AddCurrencyAmount("gems", 1e3);
  auto generator = content().currentStage()->GetGenerator("bakery_1");
  ASSERT_TRUE(generator);
  generator->Buy();
  generator->Automate();
  // The boost is what makes the cycle short enough; the assertion after the frames confirms it,
  // since the stripes are shown only below that limit.
  for (const auto& boost : container().Resolve<ModifierManager>().GetAllModifiersOfType<Boost>()) {
    if (boost->staticDataId() == "rush") boost->Activate();
  }
  test.StepFrames(3);
  ASSERT_LT(generator->duration(), CanvasGeneratorView::AUTOMATED_PROGRESS_MIN_TIME);
  CanvasGeneratorView* view = nullptr;
  for (CanvasGeneratorView* each : test.scene().FindAllInChildren<CanvasGeneratorView>()) {
    // The view is recognised by the id in its name text.
    if (each->node().Find("name")->Get<Text>()->text().find("bakery_1") != std::string::npos) view = each;
  }
  ASSERT_NE(view, nullptr);
  Node& stripes = *view->node().Find("stripes");
  ASSERT_TRUE(stripes.isActive());
  // Place and texture rectangle are both noted before the frames, to tell a moving texture from a
  // moving node.
  const Vec2 place = stripes.position();
  const Rect before = stripes.Get<Image>()->textureRect();
  test.StepFrames(10);
  const Rect after = stripes.Get<Image>()->textureRect();
  // Ten frames of 0.01 make 0.1. Adding 2 keeps the number positive when the rectangle wraps
  // around: from 0.05 to 0.95 the difference is -0.9, plus 2 is 1.1, and the remainder is 0.1.
  EXPECT_NEAR(std::fmod(before.min.x - after.min.x + 2, 1.0f), 0.1f, 1e-4);
  EXPECT_EQ(after.min.y, 0);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(stripes.position(), place);
  // A cycle this short would make a moving bar flicker, so the bar simply stays full.
  EXPECT_EQ(view->node().Find("auto")->Get<Slider>()->value(), 1);
}

TEST(DebugCurrencyTool, AcceptsOnlyAmountsCharacterByCharacter) {
  // A row holds the text so far, the offset of the new character, the character and whether it is
  // accepted. A second point is refused, and so is a letter with no number before it. The suffix
  // is not judged as a whole here, so x is still accepted after 1.5K.
  const std::tuple<const char*, std::size_t, const char*, bool> table[] = {
      {"", 0, "1", true},     {"1", 1, ".", true},   {"1.", 2, ".", false}, {"1.5", 3, "K", true},
      {"1.5K", 4, "x", true}, {"12", 2, "Q", false}, {"", 0, "K", false},   {"1,5", 3, "a", true},
  };
  for (const auto& [text, offset, character, accepted] : table) {
    EXPECT_EQ(CanvasDebugCurrencyTool::ValidateInput(text, offset, character), accepted) << text << character;
  }
}

}  // namespace
}  // namespace qf::cranwork
