#pragma once

#include "engine/scene/template.h"

namespace qf {
class Image;
class SkeletonVisual;
}  // namespace qf

namespace qf::cranwork {
class Currency;
}

namespace qf::game {

class AssetService;

/// Adds a character's figure below `parent`, posed in the same frame. Makes nothing, and gives none, unless there is
/// a template and it is a figure. Skins, animations and mirroring are the `SkeletonVisual`'s own, and its size is its
/// node's.
SkeletonVisual* InstantiateSkeletonVisualFromTemplate(const TemplateRef& figure, Node& parent);

/// Stands a card's character, in its costume, on the foot of `picture` in place of the last one. A character without
/// a figure is shown by the picture itself.
void ShowCharacterFigure(const AssetService& assets, const cranwork::Currency& card, Image& picture, float scale);

}  // namespace qf::game
