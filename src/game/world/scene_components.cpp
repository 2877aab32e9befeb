#include "game/world/scene_components.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace qf::game {

void SceneObjectBinderInstaller::ObjectBind::Describe(Fields& f) {
  f("Id", Id);
  f("Object", Object);
  f("BindComponents", BindComponents);
}

void SceneObjectBinderInstaller::InstallBindings(Container& container) {
  for (const ObjectBind& bind : m_objectsToBind) {
    if (!bind.Id.empty()) container.BindInstance(*bind.Object, bind.Id);
    if (!bind.BindComponents) continue;
    for (Component* component : bind.Object->components()) container.BindUnderOwnClass(*component, bind.Id);
  }
}

void CanvasScalerAdapter::OnCreated() {
  m_canvasScaler = node().Get<Canvas>();
  m_referenceAspect = m_canvasScaler->referenceSize().x / m_canvasScaler->referenceSize().y;
  OnFrame();
}

void CanvasScalerAdapter::OnFrame() {
  const Vec2 screen = app().renderer().screenSize();
  const float match = screen.x / screen.y > m_referenceAspect ? m_matchForAspectsHigherThanReference : 0;
  if (m_canvasScaler->match() != match) m_canvasScaler->SetMatch(match);
}

}  // namespace qf::game
