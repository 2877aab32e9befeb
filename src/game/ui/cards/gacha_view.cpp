/*
 * Fills a trunk's picture and amount text from one record, with Create building the view from its
 * template and calling SetData before returning it.
 */
#include "game/ui/cards/gacha_view.h"

#include "engine/inject/container.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/ui/cards/instantiate_view.h"

namespace qf::game {

GachaView& GachaView::Create(Node& parent, const GachaViewData& data) {
  return InstantiateView<GachaView>(parent, AssetsOf(parent).GetGachaView(), data);
}

void GachaView::Describe(Fields& f) {
  f("m_gachaImage", m_gachaImage);
  f("m_gachaAmountText", m_gachaAmountText);
}

void GachaView::SetData(const GachaViewData& data) {
  // The resource is a name that the asset service turns into a sprite.
  m_gachaImage->SetSprite(m_assetService->GetGachaIcon(data.resource));
  m_gachaAmountText->SetText(data.amountGacha);
}

}  // namespace qf::game
