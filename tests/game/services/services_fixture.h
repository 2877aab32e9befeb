/*
 * Builds a test application whose container holds the game's services, bound to plain members that
 * a test can change directly.
 */
#pragma once

#include "engine/inject/container.h"
#include "game/model/active_content.h"
#include "game/model/scene_names.h"
#include "game/services/assets/module.h"
#include "game/services/game_settings.h"
#include "game/services/module.h"
#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf::game {

/// An application with the services, and with "Loading" and "Game" as empty scenes.
struct ServicesApp : TestApp {
  explicit ServicesApp(const Path& dataFolder = {}) : TestApp({.device = {.dataFolder = dataFolder}}) {
    AddServiceComponents(app.componentTypes());
    // These are bound as instances, so a test that later edits records, settings or activeContent
    // changes what the services see.
    app.container().BindInstance(records);
    app.container().BindInstance(settings);
    app.container().BindInstance(activeContent);
    InstallAssets(app.container());
    InstallServices(app.container());
    // Both scenes below are defined on this template.
    AddAssets({{"templates/empty.template", "<node/>"}});
    app.scenes().Define(kLoadingScene, "empty", InstallSceneServices);
    app.scenes().Define(kGameScene, "empty", InstallSceneServices);
  }

  void Load(const char* scene, InstallFunction extraBindings = nullptr) {
    app.scenes().Load(scene, std::move(extraBindings));
    // Frames are stepped after the request so that the load can proceed before the test goes on.
    StepFrames();
  }

  template <class T>
  T& Get() {
    // Resolves through the scenes' container, which also serves tests that never call Load.
    return app.scenes().container().Resolve<T>();
  }

  RecordRegistry records;
  GameSettings settings;
  ActiveContent activeContent;
  LogCapture log;
};

}  // namespace qf::game
