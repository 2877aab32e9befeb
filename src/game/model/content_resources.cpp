/*
 * Keeps the static data's records of how contents look and sound, and picks the one that fits a
 * content id. The manager holds its own list, filled when it is made and replaced by `Refresh`, so
 * a lookup sees just what was loaded by then. A record stores its switches as text and parses them
 * at each query.
 */
#include "game/model/content_resources.h"

#include "base/text.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/model/active_content.h"

namespace qf::game {
namespace {

// Text that does not parse as a boolean counts as false.
bool IsTrue(std::string_view text) { return ParseBool(text).value_or(false); }

}  // namespace

bool ContentResourcesData::floatingRewardEnabled() const { return IsTrue(_floatingRewardEnabled); }

bool ContentResourcesData::lastPlotPointEnabled() const { return IsTrue(_lastPlotPointEnabled); }

bool ContentResourcesData::IsArcade() const { return Contains(_bottomMapResource, "arcade"); }

void ContentResourcesData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_soundtrackResource", _soundtrackResource);
  f("_loadingScreenBackground", _loadingScreenBackground);
  f("_worldCameraColor", _worldCameraColor);
  f("_bottomMapResource", _bottomMapResource);
  f("_topMapResource", _topMapResource);
  f("_bonusAdButtonResource", _bonusAdButtonResource);
  f("_tradeButtonResource", _tradeButtonResource);
  f("_floatingRewardEnabled", _floatingRewardEnabled);
  f("_lastPlotPointEnabled", _lastPlotPointEnabled);
}

ContentResourcesManager::ContentResourcesManager(const cranwork::IStaticDataManager& staticData) {
  Refresh(staticData);
}

void ContentResourcesManager::Refresh(const cranwork::IStaticDataManager& staticData) {
  // Replaces the whole list, so a raw pointer from an earlier `GetContentResources` lasts only
  // while something else still shares that record.
  m_contentsResources = staticData.GetAllData<ContentResourcesData>();
}

const ContentResourcesData* ContentResourcesManager::GetContentResources(std::string_view contentId) const {
  const ContentResourcesData* mainGame = nullptr;
  for (const auto& resources : m_contentsResources) {
    // A partial match is enough: "event_a" finds the record "event_a_2", and the first hit in list
    // order wins. The main game's record is merely remembered on the way, so that it cannot hide a
    // match further down.
    if (Contains(resources->contentId(), contentId)) return resources.get();
    if (Contains(resources->contentId(), MAIN_GAME_CONTENT_ID)) mainGame = resources.get();
  }
  return mainGame;
}

}  // namespace qf::game
