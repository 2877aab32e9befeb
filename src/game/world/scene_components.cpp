/*
 * Binds the listed scene nodes, and on request their components, into the injection container, in
 * the order of the list.
 */
#include "game/world/scene_components.h"

#include "engine/inject/container.h"

namespace qf::game {

void SceneObjectBinderInstaller::ObjectBind::Describe(Fields& f) {
  f("Id", Id);
  f("Object", Object);
  f("BindComponents", BindComponents);
}

void SceneObjectBinderInstaller::InstallBindings(Container& container) {
  for (const ObjectBind& bind : m_objectsToBind) {
    if (!bind.Id.empty()) container.BindInstance(*bind.Object, bind.Id);
    // The two bindings are independent: an entry with neither an id nor this flag binds nothing.
    if (!bind.BindComponents) continue;
    for (Component* component : bind.Object->components()) container.BindUnderOwnClass(*component, bind.Id);
  }
}

}  // namespace qf::game
