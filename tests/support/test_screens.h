#pragma once

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"
#include "game/app/installers.h"
#include "game/app/registries.h"
#include "game/services/game_settings.h"
#include "game/services/i18n.h"
#include "game/services/module.h"
#include "game/ui/screens/screen_manager.h"
#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf::game {

/// The application's services and a scene of nothing but screens: no server, no town.
class TestScreens : public testing::Test, public TestApp {
 protected:
  TestScreens() {
    AddGameComponents(app.componentTypes());
    app.container().Bind<GameSettings>();
    InstallApplication(app.container());
    MountContent();
    AddAssets({{"templates/bare.template", R"(<node><use template="ui/screen_module"/></node>)"}});
    app.scenes().Define("Bare", "bare", InstallSceneServices);
    app.scenes().Load("Bare");
    StepFrames();
  }

  void TearDown() override { EXPECT_EQ(log.errors, std::vector<std::string>()); }

  template <class T>
  [[nodiscard]] T& Resolve() {
    return app.scenes().container().Resolve<T>();
  }
  [[nodiscard]] ScreenManager& screens() { return Resolve<ScreenManager>(); }

  /// The nearest node of that name, or "a/b".
  [[nodiscard]] Node& At(std::string_view path) { return *Handle<Node>(app.scenes().root().Find(path)); }
  [[nodiscard]] std::string TextAt(std::string_view path) { return Handle<Text>(At(path).Get<Text>())->text(); }
  /// Until the animations of showing and hiding are over.
  void Settle() { StepSeconds(0.4); }
  void Press(std::string_view path) {
    Settle();
    Tap(At(path));
  }
  void Back() {
    app.input().PressKey(Key::Back);
    StepFrames();
  }

  /// A callback that leaves its name in `calls`.
  [[nodiscard]] Action Note(std::string name) {
    return [this, name] { calls += calls.empty() ? name : " " + name; };
  }
  [[nodiscard]] std::string TakeCalls() { return std::exchange(calls, {}); }

  LogCapture log;
  std::string calls;
};

}  // namespace qf::game
