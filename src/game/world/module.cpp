/*
 * Makes the world known to the engine in two parts: one adds its component types to the registry,
 * the other binds in a scene's container the objects that those components and their helpers have
 * injected.
 */
#include "game/world/module.h"

#include "engine/inject/container.h"
#include "game/services/assets/resources.h"
#include "game/world/boost_button_view.h"
#include "game/world/camera/camera_mover.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/camera_render_controller.h"
#include "game/world/card_obtained.h"
#include "game/world/collector_panel.h"
#include "game/world/crowd.h"
#include "game/world/epic_character_view.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/hero_moment.h"
#include "game/world/layout/bottom_map.h"
#include "game/world/layout/city_blocks.h"
#include "game/world/layout/world_generator.h"
#include "game/world/new_character_screen.h"
#include "game/world/panel/add_units_button.h"
#include "game/world/panel/available_text.h"
#include "game/world/panel/generator_icon.h"
#include "game/world/panel/multiplier_animation.h"
#include "game/world/panel/ui_generator_panel.h"
#include "game/world/panel/units_slider.h"
#include "game/world/render_layers.h"
#include "game/world/scene_components.h"
#include "game/world/town_width_fit.h"

namespace qf::game {

// A new component of the world has to be added to one of these lists to be registered here.
// `StackedPiece` is absent, being only the base of two listed types, and so is `WorldManager`,
// which is an `Injectable` and is bound below.
void AddWorldComponents(ComponentRegistry& types) {
  types.Add<SceneObjectBinderInstaller, BoostButtonView>();
  types.Add<PardelCamera, PardelCopyCamera, CameraMover, TownWidthFit>();
  types.Add<WorldGenerator, CityBlock, CityBlockAuxiliarRenderer, BottomMap>();
  types.Add<GeneratorPanel, GeneratorGenericPanel, GeneratorAutomate>();
  types.Add<UIGeneratorPanel, UIGeneratorPanelAddUnitsButton, UIGeneratorPanelUnitsSlider, UIGeneratorPanelIcon,
            UIGeneratorPanelMultiplierAnimation, UIGeneratorAvailableText>();
  types.Add<CollectorPanel, GeneratorActorWorld, GeneratorActorWorldArcade, CharacterView>();
  types.Add<SwitchComponentLayer, SwitchLayerRoot, SpriteOverlay, OrderInZPositionData, CameraRenderController>();
  types.Add<GeneratorHeroMomentManager, GeneratorHeroMomentAnimationController, GeneratorCanvasHeroMoment>();
  types.Add<EpicCharacterView, EpicCharacterViewManager, CurrencyObtainedEventManager>();
  types.Add<NewCharacterScreen, NewCharacterScreenManager>();
}

void InstallWorld(Container& container) {
  // `WorldGenerator` has both this and the `WorldManager` injected, so a container that serves it
  // needs the two bindings.
  container.Bind<GeneratorPanelManager>();
  container.Bind<WorldManager>();
  // The database is plain data, so a function makes it by reading the resource through the app of
  // the container that asks. The shared pointer owns the result, and `WorldManager` has it
  // injected for its lookups.
  container.BindFrom<CityBlockDatabase>([](Container& scene) {
    return std::make_shared<CityBlockDatabase>(LoadResource<CityBlockDatabase>(scene.app(), "CityBlockDatabase"));
  });
}

}  // namespace qf::game
