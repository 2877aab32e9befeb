#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/world/layout/bottom_map.h"

namespace qf::cranwork {
class Content;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CityBlockAuxiliarRenderer;
class ContentResourcesManager;
struct GeneratorPanelManager;
class PardelCamera;
class WorldManager;

/// Builds the town when the scene is created: one column of blocks for the stage's generators, between the plaza and
/// the skyline. A new stage is a new scene, so nothing is ever rebuilt.
class WorldGenerator final : public Component {
 public:
  static constexpr const char* MAIN_GAME_TOP_STRIP_COLOR = "#F065FA";
  static constexpr const char* MAIN_GAME_BOTTOM_STRIP_COLOR = "#992AEA";
  static constexpr const char* EVENT_TOP_STRIP_COLOR = "#A70727";
  static constexpr const char* EVENT_BOTTOM_STRIP_COLOR = "#680B1F";

  void Describe(Fields& f) override;

  /// Stacks a column for these `GeneratorData` ids, from the bottom up.
  void GenerateWorld(std::span<const std::string> generatorIds);

  [[nodiscard]] game::BottomMap& BottomMap() const { return *m_bottomMap; }
  /// Those that have a height, from the bottom up, and then the top map.
  [[nodiscard]] const std::vector<Handle<CityBlockAuxiliarRenderer>>& Divisors() const { return m_divisors; }

 private:
  /// The templates of generators and of custom blocks, by the category whose pieces hold them.
  using Groups = OrderedMap<std::string, std::vector<TemplateRef>>;

  void OnCreated() override { Init(); }
  void Init();
  [[nodiscard]] Groups GroupGenerators(std::span<const std::string> generatorIds) const;
  void CreateGroup(const std::string& category, std::vector<TemplateRef> templates);
  void CreateCityBlock(const std::string& category, const TemplateRef& block, const std::vector<TemplateRef>& tenants);
  void CreateDivisor(const std::string& category);
  Node& Stack(const Template& piece, float height);
  void ListAsDivisor(const Node& piece);
  void GenerateCollectors();
  Routine UpdateBounds();
  Routine CompleteWorld();

  float m_initialY = 0;
  Handle<PardelCamera> m_pardelCamera;
  Handle<Node> m_top;
  Handle<Node> m_worldObjectsTransform;
  Handle<Node> m_bottomTransform;

  /// The top of the stack so far.
  float m_y = 0;
  std::string m_bottomMapResource;
  std::string m_topMapResource;
  Handle<game::BottomMap> m_bottomMap;
  std::vector<Handle<CityBlockAuxiliarRenderer>> m_divisors;
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<WorldManager> m_worldManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<ContentResourcesManager> m_contentResourcesManager{this};
};

}  // namespace qf::game
