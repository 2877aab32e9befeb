#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/time.h"
#include "engine/scene/scenes.h"
#include "game/model/active_content.h"
#include "game/model/scene_names.h"
#include "game/services/live_events_service.h"
#include "support/test_game.h"

namespace qf::game {

/// Serves one edition of that event, begun at `startDate` (long ago by default) and far from over, and enters it as
/// its balloon does. `inMainGame` runs once the main game has started, before the event is entered.
inline void EnterEvent(TestGame& game, std::string_view content, const std::function<void()>& inMainGame = {},
                       std::string_view startDate = "2000-01-01T00:00:00Z") {
  game.server().Publish("backend/events.json", Format(R"([
    {{"Id": 1, "Content": "{0}", "StartDate": "{1}", "Duration": 1000000, "Deleted": false,
     "Leaderboards": []}}])",
                                                      content, startDate));
  game.Start();
  if (inMainGame) inMainGame();
  auto& events = game.Resolve<OrvikPlayerEventsService>();
  game.driver().WaitUntil("the edition", [&] { return events.GetEventByEdition(1) != nullptr; });
  events.StartEvent(*events.GetEventByEdition(1));
  game.Resolve<ActiveContent>().contentToLoad = std::string(content);
  game.app().scenes().Load(kInitScene);
  game.Start();
  game.Run("wait 1");
}

}  // namespace qf::game
