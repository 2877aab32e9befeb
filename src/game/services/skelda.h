#pragma once

#include "engine/scene/template.h"

namespace qf {
class SkeletonVisual;
}

namespace qf::game {

/// Adds a character's figure below `parent`, posed in the same frame. Makes nothing, and gives none, unless there is
/// a template and it is a figure. Skins, animations and mirroring are the `SkeletonVisual`'s own, and its size is its
/// node's.
SkeletonVisual* InstantiateSkeletonVisualFromTemplate(const TemplateRef& figure, Node& parent);

}  // namespace qf::game
