/*
 * Shows and hides the one tappable node that stands for an open trade. The constructor settles
 * whether that is a balloon in the UI or a character in the world, and the choice holds for the
 * object's life. Showing goes through `Trader`, which builds the node on first use and hands back
 * the same one afterwards, while hiding touches just a node that has already been built.
 */
#include "game/store/trader_view.h"

#include "cranwork/progression/content.h"
#include "engine/inject/container.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/model/content_resources.h"
#include "game/services/asset_service.h"
#include "game/ui/widgets/buttons.h"
#include "game/world/layout/bottom_map.h"
#include "game/world/layout/world_generator.h"

namespace qf::game {

TraderView::TraderView(Container& container, Node& owner, TemplateRef balloon, Handle<Node> balloonRow,
                       std::function<void()> onTap)
    : Injectable(container),
      m_owner(owner),
      m_balloonTemplate(std::move(balloon)),
      m_balloonRow(std::move(balloonRow)),
      m_onTap(std::move(onTap)) {
  // Content without resources leaves the name empty, which selects the balloon.
  if (const auto* resources = m_contentResources->GetContentResources(m_content->contentData().id())) {
    m_buttonResource = resources->_tradeButtonResource;
  }
  m_sceneHierarchy = m_buttonResource.empty() ? SceneHierarchy::Canvas : SceneHierarchy::World;
}

void TraderView::SetShown(bool shown) {
  if (shown) {
    if (Node* trader = Trader()) trader->SetActive(true);
    return;
  }
  // The handles are read directly here, because `Trader` would build a node merely to hide it.
  Node* trader = m_sceneHierarchy == SceneHierarchy::Canvas  ? m_balloon.get()
                 : m_sceneHierarchy == SceneHierarchy::World ? m_pointer.get()
                                                             : nullptr;
  if (trader) trader->SetActive(false);
}

Node* TraderView::Trader() {
  switch (m_sceneHierarchy) {
    case SceneHierarchy::None: return nullptr;
    case SceneHierarchy::Canvas:
      if (!m_balloon && m_balloonTemplate && m_balloonRow) {
        Node& balloon = m_balloonTemplate->Instantiate(*m_balloonRow);
        balloon.SetName("tradeBalloon");
        if (Node* picture = balloon.Find("picture"); auto* icon = picture ? picture->Get<Image>() : nullptr) {
          // The template places the picture in its bubble.
          icon->SetSprite(m_assetService->GetUiIcon("goal_card_generic"));
          icon->SetColor({});
        }
        if (auto* button = balloon.Get<Button>()) {
          // The callback captures this object, so its subscription is kept in `m_lifetime`, a
          // member of the same object.
          m_lifetime += button->onClick().Subscribe([this] { m_onTap(); });
        }
        m_balloon = &balloon;
      }
      return m_balloon.get();
    case SceneHierarchy::World:
      if (!m_pointer && m_owner) {
        const auto view = m_assetService->GetVideoAdsCharacters(m_buttonResource);
        auto* world = container().TryResolve<WorldGenerator>();
        // `m_pointer` is still unset here, so a character or world that is not available yet is
        // looked for again at the next showing.
        if (!view || !world) return nullptr;
        Node& pointer = view->Instantiate(*m_owner);
        pointer.SetName("trader");
        if (auto* handler = pointer.FindInChildren<PointerHandler>(Search::All)) {
          handler->SetOnClickCallback([this] { m_onTap(); });
        }
        world->BottomMap().SetTradeView(&pointer);
        m_pointer = &pointer;
      }
      return m_pointer.get();
  }
  return nullptr;
}

}  // namespace qf::game
