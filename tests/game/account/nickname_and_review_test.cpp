/*
 * Tests two parts of the account code by playing the game against its local back end and review
 * flow. The nickname tests type names into the screen and compare its feedback, the requests sent
 * and the name the SDK holds, also across a kill at an awkward moment. The review tests publish
 * settings, ask for a review and record each answer as '+' or '-'. Settings are published before
 * the game starts, and a fault is injected before the request it is meant for.
 */
#include <gmock/gmock.h>

#include "engine/device/device.h"
#include "engine/render/text.h"
#include "engine/ui/text_input.h"
#include "game/account/app_review_manager.h"
#include "game/account/set_nickname_screen.h"
#include "game/services/device_prefs.h"
#include "support/test_town.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/review_flow.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::LocalReviewFlow;
using vendors::ReviewErrorCode;

class Nickname : public TestTown {
 protected:
  void SetUp() override { game.Start(); }

  void OpenScreen() {
    Tap("settingsButton");
    Tap("nickname");
    game.Run("until screen SetNicknameScreen");
  }
  /// What the screen then says.
  std::string TryName(std::string_view name) {
    Handle<TextInput>(At("SetNicknameScreen/name").Get<TextInput>())->SetText(name);
    Tap("SetNicknameScreen/confirm");
    Wait();
    // An empty result means that no feedback is on show, as after an accepted name.
    return Shows("SetNicknameScreen/feedback") ? TextAt("SetNicknameScreen/feedback") : "";
  }
  /// Asks for the name while the back end meets it with the fault, kills the game before the answer is seen, and
  /// starts it again.
  void NameThenKill(std::string_view name, server::Fault::Kind fault) {
    OpenScreen();
    game.server().Inject({.route = "PUT /api/players/nickname", .kind = fault});
    Handle<TextInput>(At("SetNicknameScreen/name").Get<TextInput>())->SetText(name);
    game.Run("tap SetNicknameScreen/confirm");
    // Long enough for the request to go out, while the fault keeps its answer from the game.
    game.Run("wait 0.2");
    game.Kill();
    // The server outlives the killed game, so its faults are cleared before the next run talks to
    // it.
    game.server().ClearFaults();
    game.Start();
  }
  [[nodiscard]] std::string Held() {
    const auto& player = game.Resolve<veltrane::VeltraneSDK>().player().player();
    return player ? player->nickname : "";
  }
  [[nodiscard]] int NicknamesSent() {
    return static_cast<int>(std::ranges::count(game.server().TakeRequestLog(), "PUT /api/players/nickname"));
  }
};

TEST_F(Nickname, TheFilterAndTheBackEndRefuseWhatIsNotAPlainNameAndTheScreenStaysForAnotherTry) {
  OpenScreen();
  (void)game.server().TakeRequestLog();
  const std::string refused = "The herons would not allow that name. Try another.";
  // These four are stopped by the filter in the game: each gets the refusal text, and the count
  // below shows that no request was made.
  for (const char* name : {"1d10t", "", "   ", "Mod3rator"}) EXPECT_EQ(TryName(name), refused) << name;
  EXPECT_EQ(NicknamesSent(), 0);

  const std::string failed = "The name could not be saved. Try another, or try again later.";
  // This name passes the filter and is turned down by the back end, hence the other message.
  EXPECT_EQ(TryName("<color=#ff0000>Mabel"), failed);
  game.server().Inject({.route = "PUT /api/players/nickname"});
  EXPECT_EQ(TryName("Mabel"), failed);
  game.server().ClearFaults();
  // One request for the name with markup and one for "Mabel" under the fault. Both failed, so no
  // name is held.
  EXPECT_EQ(NicknamesSent(), 2);
  EXPECT_EQ(Held(), "");
  EXPECT_TRUE(screens().IsShown<SetNicknameScreen>());
  game.log.errors.clear();

  // The name is the player's text: it is neither read as a format nor as markup where it is shown.
  EXPECT_EQ(TryName("  Mabel {0} "), "");
  // The outer spaces are cut off, but the braces stay as typed and must not be filled in by the
  // sentence around them.
  EXPECT_EQ(Held(), "Mabel {0}");
  EXPECT_EQ(TextAt("GenericScreen/description"), "From now on you are Mabel {0}.");
  // With rich text off, a tag in a name would be shown as its characters.
  EXPECT_FALSE(Handle<Text>(At("GenericScreen/description").Get<Text>())->format().rich);
  Tap("GenericScreen/confirm");
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(Nickname, ANicknameKilledBeforeItsAnswerIsHeldOnceTheGameIsBack) {
  // The back end has stored the name and only the answer is lost, so the next start has to bring
  // "Mabel" from there.
  NameThenKill("Mabel", server::Fault::Kind::LoseAnswer);
  EXPECT_EQ(Held(), "Mabel");
  game.log.errors.clear();

  // And one killed before it reached the back end leaves the name as it was, and the screen works.
  NameThenKill("Corwin", server::Fault::Kind::Stall);
  EXPECT_EQ(Held(), "Mabel");
  OpenScreen();
  EXPECT_EQ(TryName("Corwin"), "");
  EXPECT_EQ(Held(), "Corwin");
}

class Review : public TestTown {
 protected:
  void Begin(std::string settings) {
    PublishSettings(std::move(settings));
    game.Start();
  }
  [[nodiscard]] LocalReviewFlow& flow() { return game.app().container().Resolve<LocalReviewFlow>(); }
  [[nodiscard]] IAppReview& manager() { return game.Resolve<IAppReview>(); }
  // The answers are collected, not overwritten, so a callback run twice would show as "++" and
  // fail the comparison.
  std::string Ask(IAppReview& review) {
    std::string answers;
    review.AskReviewInApp([&answers](bool result) { answers += result ? "+" : "-"; });
    Wait(0.2);
    return answers;
  }
};

TEST_F(Review, ThePlayersStoreCurrencyMayRuleOutTheReviewInTheGame) {
  Begin(R"({"inapp_review_blocked_currencies": "USD, brl"})");
  // Works on the same preferences as the app, so the manager sees each code set here.
  DevicePrefsUtility prefs(game.app().preferences());
  // Case and outer spaces do not count on either side: " BRL " meets the "brl" of the list, which
  // itself follows a space. An empty code matches nothing, so the review is asked for.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"brl", false}, {" BRL ", false}, {"usd", false}, {"eur", true}};
  for (const auto& [code, asked] : cases) {
    prefs.SetUserISOCurrencyCode(code);
    EXPECT_EQ(manager().ShouldAskForReview(), asked) << code;
  }
}

TEST_F(Review, TheReviewInTheGameEndsOnceWithItsOutcomeWhateverFails) {
  Begin("{}");
  std::string answers;
  manager().AskReviewInApp([&](bool result) { answers += result ? "+" : "-"; });
  game.Run("until node ReviewSheet/submit");
  // A second one while it runs is refused at once, and the first goes on.
  manager().AskReviewInApp([&](bool result) { answers += result ? "+" : "-"; });
  EXPECT_EQ(answers, "-");
  Tap("ReviewSheet/submit");
  // The '-' of the second request comes first, then the '+' of the one that was running.
  EXPECT_EQ(answers, "-+");
  EXPECT_EQ(flow().submitted(), 1);

  flow().SetAnswer(LocalReviewFlow::Answer::Dismiss);
  // A dismissed sheet still answers '+': the result tells that the flow ran, not that a review was
  // written.
  EXPECT_EQ(Ask(manager()), "+");
  // Two steps with three error codes each: six failures, and each must give exactly one '-'.
  for (const auto step : {LocalReviewFlow::Step::Request, LocalReviewFlow::Step::Launch}) {
    for (const auto code : {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow,
                            ReviewErrorCode::PlayStoreNotFound}) {
      flow().FailNext(step, code);
      EXPECT_EQ(Ask(manager()), "-");
    }
  }
  flow().SetAvailable(false);
  AppReviewManager oldSystem(game.app().scenes().container());
  EXPECT_EQ(Ask(oldSystem), "-");
  // Still the one from the start: neither the dismissal nor the failures count as a review.
  EXPECT_EQ(flow().submitted(), 1);
  game.log.errors.clear();
}

TEST_F(Review, TheStorePageOpensFromTheSettingsOnlyAtAWebAddress) {
  Begin(R"({"app_link_url": "file:///etc/passwd"})");
  manager().AskReviewOnStorePage();
  // A file address is dropped and nothing is opened; the address further down starts with https
  // and is let through.
  EXPECT_THAT(game.app().device().openedUrls(), IsEmpty());
  game.log.errors.clear();

  Begin(R"({"app_link_url": "https://quillfens.example/listing"})");
  game.Restart();
  Tap("settingsButton");
  Tap("rate");
  Tap("RateTheAppScreen/confirm");
  EXPECT_THAT(game.app().device().openedUrls(), ElementsAre("https://quillfens.example/listing"));
  EXPECT_FALSE(screens().AnyScreenShown());
}

}  // namespace
}  // namespace qf::game
