#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"

// The pieces that the town is stacked from.
namespace qf::game {

class AssetManager;

/// A piece that says how much it adds to the stack.
class StackedPiece : public Component {
 public:
  void Describe(Fields& f) override { f("m_height", m_height); }
  [[nodiscard]] float Height() const { return m_height; }

 private:
  float m_height = 0;
};

/// A block with slots for generators, or a custom one that brings its generators with it.
class CityBlock final : public StackedPiece {};

/// A divisor, a front or a top map.
class CityBlockAuxiliarRenderer final : public StackedPiece {};

struct CityBlockDatabaseEntry {
  std::string m_cityBlockPath;
  /// The resources of the generators that the block hosts.
  std::vector<std::string> m_generatorsTemplatesNames;

  void Describe(Fields& f);
};

/// The custom blocks: content/resources/CityBlockDatabase.json.
struct CityBlockDatabase {
  std::vector<CityBlockDatabaseEntry> m_entries;

  [[nodiscard]] std::optional<std::string> GetCityBlockTemplatePath(std::string_view generatorTemplateName) const;
  void Describe(Fields& f) { f("m_entries", m_entries); }
};

class WorldManager final : public Injectable {
 public:
  using Injectable::Injectable;

  /// The custom block that hosts the generator, or none.
  [[nodiscard]] TemplateRef LoadCityBlockTemplate(std::string_view generatorTemplateName) const;

 private:
  Injected<CityBlockDatabase> m_cityBlockDatabase{this};
  Injected<AssetManager> m_assetManager{this};
};

/// The box around the world's sprites at and below the node that are switched on. None when there are none.
[[nodiscard]] std::optional<Rect> SpriteBounds(const Node& node);

}  // namespace qf::game
