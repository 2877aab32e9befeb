#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

// Helpers for putting a scene together.
namespace qf::game {

/// Makes nodes of the scene, and their components, reachable through `Injected`.
///
///     <SceneObjectBinderInstaller><m_objectsToBind Object="#camera"
///     BindComponents="true"/></SceneObjectBinderInstaller>
class SceneObjectBinderInstaller final : public Installer {
 public:
  struct ObjectBind {
    /// Without one, only the components are bound.
    std::string Id;
    Handle<Node> Object;
    /// Each under its own class, with the same id.
    bool BindComponents = false;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override { f("m_objectsToBind", m_objectsToBind); }
  void InstallBindings(Container& container) override;

 private:
  std::vector<ObjectBind> m_objectsToBind;
};

}  // namespace qf::game
