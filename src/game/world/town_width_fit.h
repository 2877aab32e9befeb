#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class PardelCamera;

/// Narrows its node's rectangle by as much as the town's view is narrower than the town's reference width, and moves
/// it sideways with the view, so that a strip authored for the reference screen stays whole on a narrower one, with
/// its margins to the view's sides. What stands inside it keeps its size: anchor it to the sides, and let what lies
/// between them stretch.
class TownWidthFit final : public Component {
 private:
  void OnCreated() override;
  void OnFrame() override;

  /// In its parent's units, as authored.
  float m_authoredWidth = 0;
  float m_authoredX = 0;
  Injected<PardelCamera> m_pardelCamera{this};
};

}  // namespace qf::game
