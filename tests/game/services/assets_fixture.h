/*
 * Runs the asset services inside a test application: the instances are bound before InstallAssets,
 * Get resolves a service, and Succeeds steps the application until an operation ends.
 */
#pragma once

#include "engine/inject/container.h"
#include "game/services/assets/module.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/game_settings.h"
#include "support/test_app.h"

namespace qf::game {

/// An application with only the asset services.
struct AssetsApp : TestApp {
  explicit AssetsApp(const Path& dataFolder = {}) : TestApp({.device = {.dataFolder = dataFolder}}) {
    app.container().BindInstance(records);
    app.container().BindInstance(settings);
    InstallAssets(app.container());
    StepFrames();
  }

  template <class T>
  T& Get() {
    return app.container().Resolve<T>();
  }

  template <class Operation>
  bool Succeeds(const Operation& operation) {
    // An operation that is not done when StepUntil gives up counts as a failure too.
    return StepUntil([&] { return operation.isDone(); }) && operation.isSuccess();
  }

  RecordRegistry records;
  GameSettings settings;
};

}  // namespace qf::game
