/*
 * Loads story scenes from a folder of JSON files on demand, and checks costumes and expressions
 * against an approved list. The constructor lists the files once; after that, a record that is not
 * in memory makes Require read the file of the same name, whose records go both to the static data
 * manager and to the provider's own store. Failed reads are reported as false or as an empty
 * result, while a record that still cannot be found ends in an exception.
 */
#include "game/story/scene_files.h"

#include "base/format.h"
#include "base/log.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::game {
namespace {

// The member pointer picks the field to compare, so costumes and expressions share one search.
// With "mara" approved for "red" and "blue", "red" returns nothing, "green" returns the message
// that names the fallback, and an unlisted "tom" returns the shorter message. An empty list
// therefore refuses everybody. The fallback is only named in the text; using it is up to the
// caller.
template <class Entry>
std::optional<std::string> CheckArt(const std::vector<Entry>& approved, std::string Entry::*field,
                                    std::string_view character, std::string_view wanted, std::string_view sceneId,
                                    std::string_view noun, std::string_view fallback) {
  bool isListed = false;
  for (const Entry& entry : approved) {
    if (entry.character != character) continue;
    if (entry.*field == wanted) return std::nullopt;
    isListed = true;
  }
  if (!isListed) return Format("Character '{0}' in '{1}' is not in the approved art list", character, sceneId);
  return Format("Character '{0}' with {1} '{2}' in '{3}' is not in the approved art list, trying to use '{4}' instead.",
                character, noun, wanted, sceneId, fallback);
}

}  // namespace

// The quoted names are the keys looked up in the scene's file, so they must change together with
// the data.
void PlotPoints::Describe(Fields& f) {
  f("sequences", sequences);
  f("frames", frames);
  f("actions", actions);
}

void PlotPointApprovedActors::PlotPointCostume::Describe(Fields& f) {
  f("character", character);
  f("costume", costume);
}

void PlotPointApprovedActors::PlotPointExpression::Describe(Fields& f) {
  f("character", character);
  f("expression", expression);
}

void PlotPointApprovedActors::Describe(Fields& f) {
  f("approvedCostumes", approvedCostumes);
  f("approvedExpressions", approvedExpressions);
}

std::optional<std::string> PlotPointApprovedActors::CheckCostume(std::string_view character, std::string_view costume,
                                                                 std::string_view sceneId) const {
  return CheckArt(approvedCostumes, &PlotPointCostume::costume, character, costume, sceneId, "costume", "standard");
}

std::optional<std::string> PlotPointApprovedActors::CheckExpression(std::string_view character,
                                                                    std::string_view expression,
                                                                    std::string_view sceneId) const {
  return CheckArt(approvedExpressions, &PlotPointExpression::expression, character, expression, sceneId, "expression",
                  "neutral");
}

OrvikPlotPointDataProvider::OrvikPlotPointDataProvider(cranwork::IEventManager& eventManager,
                                                       cranwork::IStaticDataManager& staticData,
                                                       const RecordRegistry& types, Path folder)
    : PlotPointDataProvider(eventManager), m_staticData(staticData), m_types(types), m_folder(std::move(folder)) {
  if (m_folder.empty()) throw Error("[OrvikPlotPointDataProvider][FillPlotPointsList]: PlotPointsPath was empty!");
  // Read once: a file that is added to the folder later stays unknown to Has, and so is not
  // loaded. "intro.json" is listed as "intro".
  for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") m_plotPointIds.insert(entry.path().stem());
  }
}

bool OrvikPlotPointDataProvider::TryLoadPlotPoints(std::string_view id) {
  // Ids come from downloaded data, and only a name that the folder lists may become a path.
  const auto text = Has(id) ? ReadFile(m_folder / Format("{0}.json", id)) : std::nullopt;
  if (!text) return false;

  PlotPoints scene;
  try {
    // The whole file is parsed into a local value before anything is added, so an error halfway
    // leaves no partial scene behind.
    ReadInto(Json::Parse(*text), scene, {.types = &m_types, .ignoreCase = true});
  } catch (const JsonError& error) {
    LogError("[OrvikPlotPointDataProvider]: {0}.json: {1}", id, error.what());
    return false;
  }

  const auto add = [this](const auto& records) {
    m_staticData.AddDataCollection(records);
    for (const auto& record : records) {
      // The manager gets the collection as it stands; null entries are left out of the provider's
      // own store.
      if (record) AddData(record);
    }
  };
  add(scene.sequences);
  add(scene.frames);
  add(scene.actions);
  return true;
}

// An empty result makes both checks refuse every character, since nobody is listed.
PlotPointApprovedActors OrvikPlotPointDataProvider::ReadApprovedActors() const {
  const auto text = ReadFile(m_folder / PlotPointApprovedActors::kFileName);
  if (!text) return {};
  try {
    return FromJson<PlotPointApprovedActors>(Json::Parse(*text), {.ignoreCase = true});
  } catch (const JsonError& error) {
    LogError("[{0}]: {1}", "LoadPlotPoints", error.what());
    return {};
  }
}

std::shared_ptr<cranwork::IPlotPointData> OrvikPlotPointDataProvider::Require(std::string_view kind,
                                                                              std::string_view id) {
  // Loading helps only when the id is also a file name. For a frame's id it does nothing, and the
  // second search fails unless the frame's sequence has been loaded before.
  if (!Find(kind, id)) TryLoadPlotPoints(id);
  if (auto record = Find(kind, id)) return record;
  throw cranwork::PlotPointDataNotFoundException(
      Format("[OrvikPlotPointDataProvider]:[GetData]: {0} with ID {1} could not be found.", kind, id));
}

void OrvikPlotPointDataProvider::ThrowNoSuchKind(std::string_view kind) const {
  throw cranwork::PlotPointDataNotFoundException(
      Format("[OrvikPlotPointDataProvider]:[GetData]: No Plot Point Data of type {0} could be found.", kind));
}

}  // namespace qf::game
