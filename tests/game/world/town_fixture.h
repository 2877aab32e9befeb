/*
 * Gives tests of the town short ways to its currencies and its first building, and moves between
 * stages. The panel is looked up on every call, so the helpers go on working after a restart,
 * whereas a reference kept from before it should be fetched again.
 */
#pragma once

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "support/test_town.h"

namespace qf::game {

/// The real game, with short ways to its first building.
class TownFixture : public TestTown {
 protected:
  cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }
  // Takes the first entry, so the game must be started and have at least one panel.
  GeneratorPanel& building() { return *game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin()->second; }
  cranwork::GeneratorEntity& generator() { return *building().GeneratorEntity(); }
  Node& Part(std::string_view path) { return *Handle<Node>(building().node().Find(path)); }
  std::string TextOf(std::string_view path) { return Handle<Text>(Part(path).Get<Text>())->text(); }
  void SetGlow(double amount) { currencies().SetCurrencyAmount("idle_currency", amount); }

  void GoToNextStage() {
    game.Resolve<cranwork::Content>().AdvanceStage();
    // The stage is advanced first, so that the scene loaded next is built for the new one.
    game.app().scenes().Load(kInitScene);
    game.Start();
  }

  /// Restarts afterwards, so that no celebration is under way.
  void BuyTheFirstBuilding() {
    // Exactly the price, so the purchase leaves no glow behind.
    SetGlow(generator().costToBuy());
    generator().Buy();
    game.Restart();
  }
};

}  // namespace qf::game
