#pragma once

#include <optional>

#include "engine/motion/tween.h"
#include "engine/render/sprite.h"
#include "game/world/generator_panel.h"

namespace qf {
class Image;
class Slider;
class Text;
}  // namespace qf

namespace qf::game {

/// The units that the generator's next target asks for. None after the last.
[[nodiscard]] std::optional<int> NextUnitTarget(const cranwork::GeneratorEntity& generator);
/// How far it would be from its last target to the next with so many more units; 1 after the last.
[[nodiscard]] float UnitTargetProgress(const cranwork::GeneratorEntity& generator, int moreUnits = 0);

/// A generator's units, on their way to the next target.
class UIGeneratorPanelUnitsSlider final : public Component {
 public:
  void Describe(Fields& f) override;

  void Init(GeneratorPtr generator);
  /// Does nothing before `Init`.
  void UpdateSlider();

 private:
  Handle<Slider> m_generatorUnitsTargetSlider;
  Handle<Text> m_generatorUnitsText;
  Handle<Text> m_nextTargetText;
  Handle<Image> m_fillImage;
  SpriteRef m_completeFillSprite;
  Handle<Node> m_backgroundMax;

  GeneratorPtr m_generator;
  /// The units shown.
  int m_oldGeneratorUnits = 0;
  Tween m_counting;
  Tween m_filling;
};

}  // namespace qf::game
