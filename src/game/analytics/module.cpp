/*
 * Binds the listener to its interface, NonLazy so that it exists before any class asks for it.
 */
#include "game/analytics/module.h"

#include "engine/inject/container.h"
#include "game/analytics/game_scene_analytics_listener.h"

namespace qf::game {

void InstallGameSceneAnalytics(Container& container) {
  container.Bind<GameSceneAnalyticsListener>().As<IGameSceneAnalyticsListener>().NonLazy();
}

}  // namespace qf::game
