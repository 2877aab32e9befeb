#pragma once

#include "engine/scene/component.h"

namespace qf::game {

/// Scales its node down, about its pivot, where its parent is narrower than `m_width`, so that a scene laid out by
/// hand for the reference width, such as a fight between two figures, shows whole on a narrower screen.
class WidthFit final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnFrame() override;

  /// In the parent's units.
  float m_width = 1080;
};

}  // namespace qf::game
