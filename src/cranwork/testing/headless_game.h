#pragma once

#include "cranwork/runtime/main.h"
#include "cranwork/testing/dummy_context.h"

namespace qf::cranwork {

/// One run of a game with the real context, clock and files, but no engine. It starts the first database's content.
/// Destroying it without a quit from `outside.listener` is how a kill looks.
class HeadlessGame final : public Main {
 public:
  HeadlessGame(DummyOutside& outside, Path dataFolder, std::vector<EntitiesDatabase> databases)
      : _ownedContext(outside.EnvironmentIn(std::move(dataFolder))) {
    _entitiesDatabases = std::move(databases);
    Start(_ownedContext);
  }

  ~HeadlessGame() override { Stop(); }

 private:
  [[nodiscard]] std::string ContentToLoad() const override { return contentIds().at(0); }

  Context _ownedContext;
};

}  // namespace qf::cranwork
