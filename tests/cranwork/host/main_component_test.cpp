/*
 * Runs a main component inside a test app and checks that income and saving wait for the start of
 * the game, that time spent paused is paid on return, and that destroying the node leaves no
 * errors behind. The listener passes the start signal on, and the test clock drives the rest.
 */
#include "cranwork/host/main_component.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/host/engine_listener.h"
#include "cranwork/testing/idle_content.h"
#include "engine/device/device.h"
#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf::cranwork {
namespace {

// Supplies its own content and a save folder, which is why the coins file is looked for under
// "slot" with the prefix "fen".
class FenMain final : public MainComponent {
 public:
  FenMain() {
    _entitiesDatabases = {MakeIdleContent("fen")};
    _saveFolder = "slot";
  }

 private:
  std::string ContentToLoad() const override { return "fen"; }
};

TEST(MainComponent, RunsOnTheEnginesCallbacksOnceTheGameHasStarted) {
  const LogCapture log;
  TestApp test;
  Node& node = test.scene().AddChild("Cranwork");
  auto& listener = node.Add<OrvikVessaEventListener>();
  auto& main = node.Add<FenMain>();
  test.StepFrames();
  AutomateGenerators(main.dependencyContainer());
  const auto& currencies = main.context().Resolve<CurrencyManager>();
  const Path coinsFile = test.app.device().dataFolder() / "_gamesave/slot/fen_coins.json";

  test.StepSeconds(1.2);
  test.app.SetPaused(true);
  test.app.SetPaused(false);
  EXPECT_EQ(currencies.GetCurrencyAmount("coins"), 0);
  // Pausing before the start must not write a save.
  EXPECT_EQ(ReadFile(coinsFile), std::nullopt);

  listener.OnGameInitialized();
  test.StepSeconds(1);
  EXPECT_EQ(currencies.GetCurrencyAmount("coins"), 2);

  test.app.SetPaused(true);
  test.clock.Advance(60);
  test.app.SetPaused(false);
  test.app.Quit();
  // The 60 seconds away add 60 coins to the 2 already held. The file is read after quitting, so it
  // has the final balance.
  EXPECT_EQ(Json::Parse(ReadFile(coinsFile).value())["_amount"].AsDouble(), 62);

  node.Destroy();
  test.StepSeconds(1);
  EXPECT_THAT(log.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace qf::cranwork
