/*
 * Gives the panel's groups one way to the preferences, the container of the "Game" scene and the
 * currency manager. Actions on the game's services go through scene(), which throws while "Game"
 * is not ready, so callers need no check of their own. Card ids are meant to pass CheckCurrencyId
 * before they reach AddCurrency or RemoveCurrency, which take an id as given.
 */
#include "game/debug/debug_game.h"

#include "base/error.h"
#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "game/debug/debug_options.h"
#include "game/model/active_content.h"
#include "game/model/game_host.h"
#include "game/services/debug_access.h"
#include "game/tutorials/tutorial_pointer.h"

namespace qf::game {
namespace {

constexpr std::string_view kGameScene = "Game";

}  // namespace

DebugAccess& DebugGame::access() const { return *m_access; }

Preferences& DebugGame::prefs() const { return app().preferences(); }

bool DebugGame::HasGame() const {
  const Scenes& scenes = app().scenes();
  // The name is not enough: the load must be over and the container must yield its content.
  return scenes.currentName() == kGameScene && !scenes.isLoading() &&
         scenes.container().TryResolve<cranwork::Content>();
}

Container& DebugGame::scene() const {
  if (!HasGame()) throw Error("the game's services are not up");
  return app().scenes().container();
}

void DebugGame::HidePanel() const { app().debugPanel().Hide(); }

void DebugGame::Reload() const {
  // Without a host nothing reloads, yet the panel hides; outside "Game" scene() throws first and
  // the panel stays.
  if (auto* host = scene().TryResolve<IGameHost>()) host->Reload();
  HidePanel();
}

void DebugGame::HideTutorialPointer() const {
  if (auto* pointer = app().scenes().Find<TutorialPointer>()) pointer->node().SetActive(false);
}

std::string DebugGame::CheckCurrencyId(const std::string& id) const {
  const std::string& content = scene().Resolve<ActiveContent>().currentContentId;
  // While the content is "spring", "generator_card_01" becomes "spring_generator_card_01"; in the
  // main game, or with no content id, it stays as it is.
  return content.empty() || content == DebugOptions::kMainGame ? id : content + "_" + id;
}

void DebugGame::AddCurrency(const std::string& id, std::string_view amount) const {
  double value = 0;
  if (!DebugOptions::TryParseCount(amount, value)) throw Error("[DebugOptions.AddCurrency]: Invalid currency amount");
  scene().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, value);
}

void DebugGame::RemoveCurrency(const std::string& id, std::string_view amount) const {
  double value = 0;
  if (!DebugOptions::TryParseCount(amount, value))
    throw Error("[DebugOptions.RemoveCurrency]: Invalid currency amount");
  auto& currencies = scene().Resolve<cranwork::CurrencyManager>();
  const auto currency = currencies.GetCurrency(id);
  if (!currency) return LogError("[DebugOptions.RemoveCurrency]: No currency '{0}'", id);
  // Taking 20 from 50 goes through the manager; taking 20 from 5 logs a warning and sets 0
  // instead.
  if (currency->Get() >= value) return currencies.RemoveCurrencyAmount(id, value);
  LogWarning("[DebugOptions.RemoveCurrency]: The currency '{0}' has less units than {1}. Now it has 0", id, amount);
  currency->Set(0);
}

}  // namespace qf::game
