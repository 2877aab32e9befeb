#pragma once

#include "engine/scene/component.h"

namespace qf {
class Canvas;
}

namespace qf::game {

class OverlayController;

/// Gives a scene its `ScreenManager` and its fader. It comes with the piece "ui/screen_module".
class ScreenModuleInstaller final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

 private:
  Handle<Canvas> m_screenCanvas;
  Handle<OverlayController> m_overlay;
};

}  // namespace qf::game
