#include "game/world/town_width_fit.h"

#include <cmath>

#include "game/world/camera/pardel_camera.h"

namespace qf::game {

void TownWidthFit::OnCreated() { m_authoredWidth = node().ownSize().x; }

void TownWidthFit::OnFrame() {
  const Node* parent = node().parent();
  if (!m_pardelCamera || !parent) return;
  const float unitsPerParentUnit = parent->worldTransform().xAxis.length();
  if (unitsPerParentUnit <= 0) return;
  const float width = m_authoredWidth - m_pardelCamera->Narrowing() / unitsPerParentUnit;
  if (std::abs(node().ownSize().x - width) > 0.5f) node().SetSize({width, node().ownSize().y});
}

}  // namespace qf::game
