/*
 * Runs the game against a real server object on one stepped clock. The server, its folder and the
 * clock sit in a shared world, while each device has its own data folder, application and driver.
 * The application and driver are made anew at each launch and dropped at its end, so what carries
 * over is in the folders and the server.
 */
#include "support/test_game.h"

#include "engine/application_settings.h"
#include "game/app/drive/game_commands.h"
#include "game/app/game.h"
#include "game/tutorials/tutorial.h"

namespace qf {

/// What outlasts a run and is shared between devices.
struct TestGame::World {
  TempFolder folder;
  SteppedClock clock;
  // Built from the folder and the clock above, so it has to stay below them.
  server::Server server{{.dataFolder = folder.path(), .flush = Flush::No}, clock};
  /// Each launch has its own seed, so that two devices do not draw the same id.
  std::uint64_t launches = 0;
};

TestGame::TestGame() : TestGame(std::make_shared<World>()) {}

TestGame::TestGame(std::shared_ptr<World> world) : m_world(std::move(world)) {}

TestGame::~TestGame() = default;

// Uses `new` because the constructor that takes a world is private, out of reach of `make_unique`.
std::unique_ptr<TestGame> TestGame::SecondDevice() const { return std::unique_ptr<TestGame>(new TestGame(m_world)); }

void TestGame::Launch() {
  Quit();
  m_app.emplace(ApplicationSettings{.device = {.dataFolder = dataFolder(), .platform = platform, .headless = true},
                                    .seed = ++m_world->launches,
                                    .flush = Flush::No},
                clock());
  game::StartGame(*m_app, {.serverUrl = server().url()});
  // Done before any frame is stepped, so that no lesson gets to run first.
  if (!lessons) m_app->container().Resolve<game::TutorialKinds>().SkipAll();
  game::AddGameCommands(m_driver.emplace(*m_app, clock()));
}

void TestGame::Start() {
  // A game already launched is kept, so what a test hooked up between `Launch` and `Start` still
  // holds.
  if (!m_app) Launch();
  Run("start");
}

void TestGame::Quit() {
  if (m_driver) m_driver->Quit();
  Kill();
}

void TestGame::Kill() {
  // The driver refers to the application, so it goes first.
  m_driver.reset();
  m_app.reset();
}

void TestGame::Restart() {
  Quit();
  Start();
}

Json TestGame::Run(std::string_view command) {
  Json answer = driver().Execute(command);
  // The driver reports a failed command in its answer; throwing here keeps a test from passing
  // over it.
  if (!answer["ok"].AsBool()) throw Error(Format("{0}: {1}", command, answer["error"].AsString()));
  return answer;
}

Application& TestGame::app() { return driver().app(); }

Driver& TestGame::driver() {
  if (!m_driver) throw Error("The game is not running");
  return *m_driver;
}

server::Server& TestGame::server() const { return m_world->server; }

SteppedClock& TestGame::clock() const { return m_world->clock; }

}  // namespace qf
