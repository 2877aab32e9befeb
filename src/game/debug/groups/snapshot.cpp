/*
 * Creates a snapshot of the player's progress through the Veltrane SDK, and loads one by its
 * number and environment. Both requests answer later through callbacks. A created snapshot's key
 * is put into the id field, so that it can be loaded next without typing it; a loaded one sends
 * the game through a reload into the main game.
 */
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/model/active_content.h"
#include "game/save/save_game_listener.h"
#include "veltrane/resources/persistence.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

/// The snapshots' own order: staging is 1 here.
std::vector<std::string> Environments() { return {"dev", "staging", "live"}; }

struct SnapshotOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void CreateSnapshot();
  void LoadSnapshot();

  std::string snapshotId = "0";
  std::string snapshotAPI = "dev";
};

using Row = OptionRow<SnapshotOptions>;
constexpr Row kRows[] = {
    {.name = "SnapshotId",
     .kind = DebugKind::Integer,
     .get = [](SnapshotOptions& g) { return g.snapshotId; },
     .set =
         [](SnapshotOptions& g, std::string_view typed) {
           // The check comes before the assignment, so refused text leaves the former id in place.
           if (!ParseNumber<int>(Trim(typed))) throw Error("not a snapshot key");
           g.snapshotId = Trim(typed);
         }},
    {.name = "SnapshotAPI", .kind = DebugKind::Choice, .text = &SnapshotOptions::snapshotAPI, .choices = Environments},
    {"CreateSnapshot", [](SnapshotOptions& g) { g.CreateSnapshot(); }},
    {"LoadSnapshot", [](SnapshotOptions& g) { g.LoadSnapshot(); }},
};

void SnapshotOptions::CreateSnapshot() {
  // The snapshot is requested from the sync's callback and not right after the call, so that it
  // waits for the sync to report back.
  game.scene().Resolve<SaveGameListener>().ForceSyncSaveProgress([this] {
    game.app()
        .container()
        .Resolve<veltrane::VeltraneSDK>()
        .snapshots()
        .CreateSnapshot(game.requests(), "")
        .OnSuccess([this](const veltrane::api::CreateSnapshot::Response& response) {
          // The key arrives as text. Parsing it first keeps the rule that snapshotId holds a
          // number, on which LoadSnapshot relies.
          if (const auto key = ParseNumber<int>(response.snapshotKey)) {
            snapshotId = Format("{0}", *key);
          } else {
            LogError("[Request]: Error: the snapshot key {0} is no number", response.snapshotKey);
          }
        })
        .OnFailure([](const veltrane::VeltraneError& error) { LogError("[Request]: Error: {0}", error.message); });
  });
}

void SnapshotOptions::LoadSnapshot() {
  const auto key = ParseNumber<int>(snapshotId);
  if (!key) return LogError("[LoadSnapshot]: fail");
  game.app()
      .container()
      .Resolve<veltrane::VeltraneSDK>()
      .snapshots()
      .LoadSnapshot(game.requests(), *key, snapshotAPI)
      .OnSuccess([this](const veltrane::api::LoadSnapshot::Response& response) {
        // A request can succeed and still report that nothing was loaded, so this flag is checked
        // apart from OnFailure.
        if (!response.isLoaded) return LogError("[LoadSnapshot]: fail");
        // The player may have left the game while the request was under way, and the lines below
        // need its scene.
        if (!game.HasGame()) return;
        game.scene().Resolve<SaveGameListener>().ClearChanges();
        // The content is named before the reload, so that the game comes back in the main game
        // even when an event was open. The local changes are cleared first, as they belong to the
        // progress being replaced.
        game.scene().Resolve<ActiveContent>().contentToLoad = std::string(DebugOptions::kMainGame);
        game.Reload();
      })
      .OnFailure([](const veltrane::VeltraneError& error) { LogError("[Request]: Error: {0}", error.message); });
}

}  // namespace

const OptionGroupKind& SnapshotGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Snapshot");
  return kKind;
}

}  // namespace qf::game
