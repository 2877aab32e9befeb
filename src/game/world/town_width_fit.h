#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class PardelCamera;

/// Narrows its node's rectangle by as much as the town's view is narrower than the town's reference width, so that
/// a strip authored for the reference screen keeps its margins to the sides of a narrower one. What stands inside it
/// keeps its size: anchor it to the sides, and let what lies between them stretch.
class TownWidthFit final : public Component {
 private:
  void OnCreated() override;
  void OnFrame() override;

  /// Of the rectangle as authored, in its parent's units.
  float m_authoredWidth = 0;
  Injected<PardelCamera> m_pardelCamera{this};
};

}  // namespace qf::game
