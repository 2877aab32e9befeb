#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

// How a building or a figure is lifted out of a darkened town.

namespace qf {
class Animator;
}

namespace qf::game {

inline constexpr std::string_view kHeroMomentLayer = "HeroMoment";

/// Moves the graphic, canvas or sorting group on its node between layers, and remembers where it has been. One kind
/// serves every drawable, since all of them sort through `Sorted`; a switch leaves a `<mask>`'s clipping as it was, so
/// the towns whose figures show only inside masks need no switcher of their own.
class SwitchComponentLayer final : public Component {
 public:
  void SwitchLayer(std::string_view layerName);
  /// Undoes one switch, if there is one left.
  void RevertLayer();

 private:
  /// None stands for the layer from above.
  std::vector<std::optional<int>> m_previousLayers;
};

/// These two reach every switcher on the node and below it, also those that are switched off.
void SwitchLayerInChildren(const Node& root, std::string_view layerName);
void RevertLayerInChildren(const Node& root);

/// Marks the node whose switchers move together.
class SwitchLayerRoot final : public Component {};

/// Darkens all that is behind `kHeroMomentLayer`.
class SpriteOverlay final : public Component {
 public:
  /// `Time` stretches the authored fade: 1 leaves it as it is.
  /// Sent by `GeneratorHeroMomentAnimationController` and `EpicCharacterView`.
  struct ShowSignal {
    float Time = 1;
  };
  /// Sent by `GeneratorHeroMomentAnimationController` and `EpicCharacterView`.
  struct HideSignal {
    float Time = 1;
  };

  void Describe(Fields& f) override;

 private:
  void OnEnabled() override;
  void Fade(std::string_view trigger, float time);

  Handle<Animator> m_animator;
};

/// Draws a thing in the town in front of those that stand higher up.
class OrderInZPositionData final : public Component {
 public:
  static constexpr float Z_MULTIPLIER = 0.01f;

  void Describe(Fields& f) override { f("m_offset", m_offset); }

 private:
  void OnCreated() override { UpdateDepth(); }
  void OnEnabled() override;
  void UpdateDepth();

  float m_offset = 0;
};

}  // namespace qf::game
