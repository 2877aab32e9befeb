#pragma once

#include <memory>
#include <optional>

#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/drive/driver.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "server/server.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf {

/// The whole game on one device, with its server and a driver, on a stepped clock.
///
///     TestGame game;
///     game.Start();
///     game.Run("tap settingsButton");
///     game.Kill();
///     game.Start();
///     EXPECT_EQ(game.State()["stage"], "stage_001");
class TestGame {
 public:
  /// Nothing runs until `Launch` or `Start`, so the server can be set up first.
  TestGame();
  ~TestGame();

  /// Another device, with this one's server and clock.
  [[nodiscard]] std::unique_ptr<TestGame> SecondDevice() const;

  /// Opens the game on its data folder, without stepping a frame. One that is running is quit first.
  void Launch();
  /// Launches it unless it is running, and plays up to the town. Throws like `Run`.
  void Start();
  /// Ends it as the player would.
  void Quit();
  /// Ends it without any warning.
  void Kill();
  void Restart();

  /// One command of the driver. Throws `Error` when it fails.
  Json Run(std::string_view command);
  Json State() { return Run("state"); }
  /// Plays on until a call to the back end has its answer, however slow the machine; false if none came in a minute.
  template <class Call>
  bool Await(const Call& call) {
    for (int step = 0; step < 1200 && !call.isDone(); ++step) Run("wait 0.05");
    return call.isDone();
  }

  // These four throw unless the game is running.
  [[nodiscard]] Application& app();
  [[nodiscard]] Driver& driver();
  /// From the current scene's container.
  template <class T>
  [[nodiscard]] T& Resolve() {
    return app().scenes().container().Resolve<T>();
  }
  template <class T>
  [[nodiscard]] T* Find(Search search = Search::Active) {
    return app().scenes().Find<T>(search);
  }

  [[nodiscard]] server::Server& server() const;
  [[nodiscard]] SteppedClock& clock() const;
  [[nodiscard]] const Path& dataFolder() const { return m_folder.path(); }

  /// All that is logged in the process.
  LogCapture log;
  /// Whether the lessons of a new player run. Without them, each ends as it begins, so that a test taps only what it
  /// means to. Read at each launch.
  bool lessons = false;
  /// The phone that the game believes it runs on. Read at each launch.
  Platform platform = Platform::Android;

 private:
  struct World;

  explicit TestGame(std::shared_ptr<World> world);

  std::shared_ptr<World> m_world;
  TempFolder m_folder;
  std::optional<Application> m_app;
  std::optional<Driver> m_driver;
};

}  // namespace qf
