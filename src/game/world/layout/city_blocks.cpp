/*
 * Finds the custom block for a generator by searching the database's entries in order, loads it as
 * a template, and measures the sprites under a node.
 */
#include "game/world/layout/city_blocks.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "game/services/assets/asset_manager.h"

namespace qf::game {

void CityBlockDatabaseEntry::Describe(Fields& f) {
  f("m_cityBlockPath", m_cityBlockPath);
  f("m_generatorsTemplatesNames", m_generatorsTemplatesNames);
}

std::optional<std::string> CityBlockDatabase::GetCityBlockTemplatePath(std::string_view generatorTemplateName) const {
  for (const CityBlockDatabaseEntry& entry : m_entries) {
    // The first entry that names the generator wins, so the order of the entries matters when two
    // name the same one.
    if (std::ranges::count(entry.m_generatorsTemplatesNames, generatorTemplateName) > 0) return entry.m_cityBlockPath;
  }
  return std::nullopt;
}

TemplateRef WorldManager::LoadCityBlockTemplate(std::string_view generatorTemplateName) const {
  if (generatorTemplateName.empty()) return nullptr;
  const auto path = m_cityBlockDatabase->GetCityBlockTemplatePath(generatorTemplateName);
  return path ? m_assetManager->GetAsset<Template>(*path) : nullptr;
}

std::optional<Rect> SpriteBounds(const Node& node) {
  std::optional<Rect> box;
  for (const SpriteRenderer* renderer : node.FindAllInChildren<SpriteRenderer>()) {
    // The first sprite sets the box and the others only widen it, so the origin is not drawn in.
    box = box ? box->Union(renderer->bounds()) : renderer->bounds();
  }
  return box;
}

}  // namespace qf::game
