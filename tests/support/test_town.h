#pragma once

#include <gmock/gmock.h>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "engine/inject/container.h"
#include "engine/render/text.h"
#include "game/model/scene_names.h"
#include "game/ui/screens/screen_manager.h"
#include "support/test_game.h"

namespace qf::game {

/// The whole game, with the means to put fakes into the scene "Game" and to read what it shows.
class TestTown : public testing::Test {
 protected:
  void TearDown() override { EXPECT_THAT(game.log.errors, testing::IsEmpty()); }

  /// Opens the game anew. `bind` runs after the scene's own bindings, and before its components start.
  void StartWith(const std::function<void(Container&)>& bind) {
    game.Launch();
    const Subscription loaded = game.app().scenes().loaded().Subscribe([&](const std::string& name) {
      if (name == kGameScene) bind(game.app().scenes().container());
    });
    game.Start();
  }

  void PublishSettings(std::string json) { game.server().Publish("remote_settings.json", std::move(json)); }
  void Wait(double seconds = 0.5) { game.Run(Format("wait {0}", seconds)); }

  /// Once it can be reached, and until what follows has settled.
  void Tap(std::string_view path) {
    game.Run(Format("until node {0}", path));
    game.Run(Format("tap {0}", path));
    Wait();
  }

  /// The nearest node of that name, or "a/b".
  [[nodiscard]] Node& At(std::string_view path) { return *Handle<Node>(game.app().scenes().root().Find(path)); }
  [[nodiscard]] bool Shows(std::string_view path) { return At(path).isActive(); }
  [[nodiscard]] std::string TextAt(std::string_view path) { return Handle<Text>(At(path).Get<Text>())->text(); }
  [[nodiscard]] bool Says(std::string_view text) {
    return std::ranges::any_of(game.app().scenes().root().FindAllInChildren<Text>(),
                               [&](const Text* each) { return each->text() == text; });
  }
  [[nodiscard]] ScreenManager& screens() { return game.Resolve<ScreenManager>(); }
  [[nodiscard]] cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }

  TestGame game;
};

}  // namespace qf::game
