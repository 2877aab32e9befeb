/*
 * Sends the pearls from a claimed goal to the store's tab as a routine tied to this object's
 * lifetime. Fly decides whether there is anything to show, then FlyToStore waits for a clear
 * screen, swaps the tab's icon, starts the explosion and swaps the icon back after the landing.
 * The only link between explosion and routine is a shared flag that the finish callback sets.
 */
#include "game/store/piggy_bank_flight.h"

#include <memory>

#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_panel.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/asset_service.h"
#include "game/store/piggy_bank.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/over_the_town.h"

namespace qf::game {

Vec2 PiggyBankFlight::GoalOrigin(const std::string& goalId) const {
  if (auto* panel = m_goalPanel.get()) {
    if (const GoalItem* item = panel->GetGoalItem(goalId)) return ScreenRect(item->node()).center();
  }
  return {};
}

void PiggyBankFlight::Fly(double amount, Vec2 origin) {
  const auto* menu = m_uiMenuButtons.get();
  // The menu is checked here for null, so a scene without it simply shows no flight.
  if (amount > 0 && menu && !menu->IsButtonLocked(MenuTab::STORE)) {
    app().routines().Start(m_lifetime, FlyToStore(amount, origin));
  }
}

Routine PiggyBankFlight::FlyToStore(double amount, Vec2 origin) {
  co_await NextFrame();
  // A lesson on screen does not hold the flight back; anything else that OverTheTown reports does.
  co_await Until([this] { return !m_overTheTown->AnythingButALesson(); });
  Button* shop = m_uiMenuButtons->ShopButton();
  if (!shop) co_return;
  // The tab's pictures of the store, lit or not, turn into the piggy bank while the pearls fly, and back.
  const auto showIcon = [this, &tab = shop->node()](std::string_view from, std::string_view to) {
    const std::string fromName = "bottom_hud_" + std::string(from);
    for (Image* image : tab.FindAllInChildren<Image>(Search::All)) {
      // Matching by sprite name leaves the tab's other images alone, and an image that shows
      // something else by then is not overwritten.
      if (image->sprite() && image->sprite()->name() == fromName) image->SetSprite(m_assetService->GetHUDSprite(to));
    }
  };
  showIcon(PiggyBankManager::STORE_HUD_ICON, PiggyBankManager::PIGGY_BANK_HUD_ICON);
  // Shared, as the explosion may outlive this routine.
  const auto landed = std::make_shared<bool>(false);
  m_uiExplosionService->DoCurrencyExplosion(std::string(PiggyBankManager::PIGGY_BANK_CURRENCY_ID), origin, amount,
                                            {.onFinished = [landed] { *landed = true; }}, &shop->node());
  co_await Until([landed] { return *landed; });
  // Leaves the bank's icon up for half a second after the landing.
  co_await Seconds(0.5);
  showIcon(PiggyBankManager::PIGGY_BANK_HUD_ICON, PiggyBankManager::STORE_HUD_ICON);
}

}  // namespace qf::game
