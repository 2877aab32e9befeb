#pragma once

#include <functional>
#include <string>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"

namespace qf {
class Node;
}

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class AssetService;
class ContentResourcesManager;

/// The open trade's trader: the world character that the content's `_tradeButtonResource` names, at the foot of the
/// plaza, or else a balloon of `balloon` in `balloonRow` of the dock. It is made at its first showing; a tap on it
/// calls `onTap`.
class TraderView final : public Injectable {
 public:
  TraderView(Container& container, Node& owner, TemplateRef balloon, Handle<Node> balloonRow,
             std::function<void()> onTap);

  void SetShown(bool shown);

 private:
  enum class SceneHierarchy { None, World, Canvas };

  [[nodiscard]] Node* Trader();

  Injected<AssetService> m_assetService{this};
  Injected<ContentResourcesManager> m_contentResources{this};
  Injected<cranwork::Content> m_content{this};

  Handle<Node> m_owner;
  TemplateRef m_balloonTemplate;
  Handle<Node> m_balloonRow;
  std::function<void()> m_onTap;
  SceneHierarchy m_sceneHierarchy = SceneHierarchy::None;
  std::string m_buttonResource;
  Handle<Node> m_pointer;
  Handle<Node> m_balloon;
  Lifetime m_lifetime;
};

}  // namespace qf::game
