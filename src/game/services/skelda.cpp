/*
 * Shows a card's character as an animated figure or, failing that, as a still sprite. Old figures
 * are destroyed before the new one is made, and a null from the template function is what selects
 * the sprite.
 */
#include "game/services/skelda.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/motion/skeleton_visual.h"
#include "engine/render/image.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"

namespace qf::game {

SkeletonVisual* InstantiateSkeletonVisualFromTemplate(const TemplateRef& figure, Node& parent) {
  // The prototype is examined before anything is made, so an unsuitable template leaves no node
  // under `parent`.
  if (!figure || !figure->prototype().Get<SkeletonVisual>()) return nullptr;
  return &figure->Instantiate<SkeletonVisual>(parent);
}

void ShowCharacterFigure(const AssetService& assets, const cranwork::Currency& card, Image& picture, float scale) {
  for (auto* old : picture.node().FindAllInChildren<SkeletonVisual>(Search::All)) old->node().Destroy();
  auto* figure =
      InstantiateSkeletonVisualFromTemplate(assets.GetCharacterPlotPointSkeldaTemplate(card), picture.node());
  // Also turns the picture back on when a card without a figure follows one that had it.
  picture.SetEnabled(!figure);
  if (!figure) return picture.SetSprite(assets.GetCharacterPlotPointImage(card));

  Placement placement = figure->node().placement();
  placement.anchorMin = placement.anchorMax = {0.5f, 0};
  placement.scale = {scale, scale};
  figure->node().SetPlacement(placement);
  figure->node().SetSiblingIndex(0);

  const auto look = Split(GetCharacterPlotPointResource(card), '.');
  // A resource "knight.gala" asks for the skin "gala". "standard" is tried only if that is
  // refused, and the error is logged only if both are.
  if (!figure->SetSkin(look.back()) && !figure->SetSkin("standard")) {
    LogError("Couldn't find skelda skin for the character '{0}'", look.front());
  }
  if (!figure->SetAnimation("neutral", true)) {
    LogError("Couldn't find skelda animation for the character '{0}'", look.front());
  }
}

}  // namespace qf::game
