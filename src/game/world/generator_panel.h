#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf::cranwork {
class Content;
class CurrencyManager;
class GeneratorEntity;
class IEventManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetManager;
class GeneratorActorWorld;
struct GeneratorPanelManager;

using GeneratorPtr = std::shared_ptr<cranwork::GeneratorEntity>;
using CardPtr = std::shared_ptr<cranwork::UpgradeableCurrency>;

/// What a component in the town finds among its ancestors in order to know its generator.
class IGeneratorPanel {
 public:
  virtual ~IGeneratorPanel() = default;

  /// The generator's resource.
  [[nodiscard]] virtual std::string GeneratorName() const = 0;
  /// These three are empty for a generator that the stage does not have.
  [[nodiscard]] virtual std::string GeneratorId() const = 0;
  [[nodiscard]] virtual GeneratorPtr GeneratorEntity() const = 0;
  [[nodiscard]] virtual CardPtr UpgradeableCurrency() const = 0;
};

/// A slot of a city block, in which a generator's template is placed.
class GeneratorGenericPanel final : public Component, public IGeneratorPanel {
 public:
  [[nodiscard]] std::string GeneratorName() const override { return {}; }
  [[nodiscard]] std::string GeneratorId() const override { return {}; }
  [[nodiscard]] GeneratorPtr GeneratorEntity() const override { return nullptr; }
  [[nodiscard]] CardPtr UpgradeableCurrency() const override { return nullptr; }
};

/// The root of a building. It stands for the stage's generator whose resource is its node's name, and shows the art
/// of that generator's state.
class GeneratorPanel final : public Component, public IGeneratorPanel {
 public:
  static constexpr std::string_view GENERATOR_RENDERER_TEMPLATE_PATH =
      "Assets/Assets/Dynamic/Generators/{0}/Templates/{0}_{1}.template";
  static constexpr int kHalfBlock = 1;
  static constexpr int kWholeBlock = 2;

  void Describe(Fields& f) override;

  [[nodiscard]] std::string GeneratorName() const override { return node().name(); }
  [[nodiscard]] std::string GeneratorId() const override;
  [[nodiscard]] GeneratorPtr GeneratorEntity() const override { return m_generatorEntity; }
  [[nodiscard]] CardPtr UpgradeableCurrency() const override { return m_upgradeableCurrency; }
  [[nodiscard]] int GeneratorSize() const { return m_generatorSize; }

  /// The building's crowd, which sets it.
  Handle<game::GeneratorActorWorld> GeneratorActorWorld;

  void UpdateRenderer();

 private:
  void OnCreated() override;
  void OnStart() override { UpdateRenderer(); }
  [[nodiscard]] GeneratorPtr FindGenerator() const;
  [[nodiscard]] TemplateRef FindArt() const;

  Handle<Node> m_rendererContainer;
  int m_generatorSize = kWholeBlock;

  GeneratorPtr m_generatorEntity;
  CardPtr m_upgradeableCurrency;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<AssetManager> m_assetManager{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
};

}  // namespace qf::game
