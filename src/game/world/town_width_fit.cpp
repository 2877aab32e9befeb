/*
 * Refits a strip to the camera's view in each frame, working from the size and position stored at
 * creation, so that corrections do not add up.
 */
#include "game/world/town_width_fit.h"

#include <algorithm>
#include <cmath>

#include "game/world/camera/pardel_camera.h"

namespace qf::game {

void TownWidthFit::OnCreated() {
  m_authoredWidth = node().ownSize().x;
  m_authoredX = node().position().x;
}

void TownWidthFit::OnFrame() {
  const Node* parent = node().parent();
  if (!m_pardelCamera || !parent) return;
  const float unitsPerParentUnit = parent->worldTransform().xAxis.length();
  if (unitsPerParentUnit <= 0) return;
  const float reach = m_pardelCamera->SidewaysReach();
  // The camera's figures are divided by the parent's scale: a narrowing of 100 under a scale of 2
  // takes 50 off the width.
  const float width = m_authoredWidth - m_pardelCamera->Narrowing() / unitsPerParentUnit;
  // Differences of up to half a unit are ignored, which leaves the node untouched while the view
  // rests.
  if (std::abs(node().ownSize().x - width) > 0.5f) node().SetSize({width, node().ownSize().y});
  const float view = m_pardelCamera->node().position().x - parent->worldPosition().x;
  const float x = m_authoredX + std::clamp(view, -reach, reach) / unitsPerParentUnit;
  if (std::abs(node().position().x - x) > 0.5f) node().SetPosition({x, node().position().y});
}

}  // namespace qf::game
