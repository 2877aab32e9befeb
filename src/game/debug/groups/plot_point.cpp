/*
 * Lets the debug panel choose a plot point and play it, and turn two story switches kept in the
 * device preferences. The chosen id and the switches live in those preferences rather than in the
 * group, so they last beyond it. Play checks the id against the scene's plot point files, queues
 * the sequence and closes the panel.
 */
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/services/debug_access.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"

namespace qf::game {
namespace {

constexpr std::string_view kPlotPointKey = "plot_point_id_key";
constexpr std::string_view kApprovedArtKey = "plot_points_live_simulation";
constexpr std::string_view kSkipKey = "skip_plot_points";

struct PlotPointOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  // Until an id has been stored, this gives the default scene, so Play has something to look for
  // on a fresh device.
  [[nodiscard]] std::string PlotPointId() const { return game.prefs().GetString(kPlotPointKey, defaultScene); }
  // A switch that turns at every write, whatever is written: the story reads whether its key exists.
  [[nodiscard]] std::string IsOn(std::string_view key) const { return FromBool(game.prefs().HasKey(key)); }
  // The stored 1 carries no meaning, since IsOn asks only whether the key exists. Writing "true"
  // twice therefore sets the key and then deletes it, which ends where it began.
  void Flip(std::string_view key) const {
    Preferences& prefs = game.prefs();
    prefs.HasKey(key) ? prefs.DeleteKey(key) : prefs.SetInt(key, 1);
  }
  void Play();

  /// The first episode's opening.
  std::string defaultScene = std::string(DebugOptions::kEpisodeKey) + "_1_opening";
};

using Row = OptionRow<PlotPointOptions>;
constexpr Row kRows[] = {
    {.name = "PlotPointId",
     .kind = DebugKind::Text,
     .get = [](PlotPointOptions& g) { return g.PlotPointId(); },
     .set = [](PlotPointOptions& g,
               std::string_view typed) { g.game.prefs().SetString(kPlotPointKey, DebugOptions::Normalised(typed)); }},
    {.name = "ApprovedArt",
     .kind = DebugKind::Toggle,
     .get = [](PlotPointOptions& g) { return g.IsOn(kApprovedArtKey); },
     .set = [](PlotPointOptions& g, std::string_view) { g.Flip(kApprovedArtKey); }},
    {.name = "Skip",
     .kind = DebugKind::Toggle,
     .get = [](PlotPointOptions& g) { return g.IsOn(kSkipKey); },
     .set = [](PlotPointOptions& g, std::string_view) { g.Flip(kSkipKey); }},
    {"Play", [](PlotPointOptions& g) { g.Play(); }},
};

void PlotPointOptions::Play() {
  Container& scene = game.scene();
  const std::string id = PlotPointId();
  // The id is free text, so it must be known, then load, then yield a sequence; a failure at any
  // of these logs the same message and leaves the panel open.
  auto& files = scene.Resolve<OrvikPlotPointDataProvider>();
  if (!files.Has(id) || !files.TryLoadPlotPoints(id))
    return LogError("[DebugOptions.PlayPlotPoint] Plot point with ID {0} doesn't exist", id);
  const auto sequence = files.GetData<cranwork::PlotPointSequenceData>(id);
  if (!sequence) return LogError("[DebugOptions.PlayPlotPoint] Plot point with ID {0} doesn't exist", id);
  // Debug mode is turned on only after the sequence has been found, so a mistyped id does not
  // change it, and before queueing, so it already holds when the sequence is taken up.
  game.access().SetPlotPointDebugMode(true);
  scene.Resolve<PPManager>().QueueSequence(sequence);
  game.HidePanel();
}

}  // namespace

const OptionGroupKind& PlotPointGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Plot Point");
  return kKind;
}

}  // namespace qf::game
