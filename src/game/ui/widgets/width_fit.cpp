/*
 * Compares the parent's width with the reference width in each frame and scales the node to fit.
 */
#include "game/ui/widgets/width_fit.h"

#include <algorithm>
#include <cmath>

namespace qf::game {

void WidthFit::Describe(Fields& f) { f("m_width", m_width); }

void WidthFit::OnFrame() {
  const Node* parent = node().parent();
  if (!parent || m_width <= 0) return;
  // A parent 810 wide against 1080 gives 0.75. A wider one stays at 1, and the lower bound keeps
  // the scale above zero.
  const float scale = std::clamp(parent->rect().size().x / m_width, 0.01f, 1.0f);
  if (std::abs(node().placement().scale.x - scale) > 1e-4f) node().SetScale(scale);
}

}  // namespace qf::game
