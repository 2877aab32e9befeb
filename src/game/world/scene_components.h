#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace qf {
class Canvas;
}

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

/// Scales the canvas on its node with the screen's width, unless the screen is wider than the reference shape.
class CanvasScalerAdapter final : public Component {
 public:
  void Describe(Fields& f) override { f("m_matchForAspectsHigherThanReference", m_matchForAspectsHigherThanReference); }

 private:
  void OnCreated() override;
  void OnFrame() override;

  float m_matchForAspectsHigherThanReference = 1;
  float m_referenceAspect = 0;
  Handle<Canvas> m_canvasScaler;
};

}  // namespace qf::game
