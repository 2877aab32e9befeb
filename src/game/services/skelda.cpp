#include "game/services/skelda.h"

#include "engine/motion/skeleton_visual.h"

namespace qf::game {

SkeletonVisual* InstantiateSkeletonVisualFromTemplate(const TemplateRef& figure, Node& parent) {
  if (!figure || !figure->prototype().Get<SkeletonVisual>()) return nullptr;
  return &figure->Instantiate<SkeletonVisual>(parent);
}

}  // namespace qf::game
