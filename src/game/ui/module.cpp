/*
 * Hooks the UI into the engine through four free functions that keep no state of their own: one
 * lists component types in a registry, one adds an event to the pools, and two bind services in
 * the container they are given. None of them calls another, so the caller decides when each one
 * runs and on which container. Only the loading screen is built by a factory, which makes it from
 * a template; the effects are bound by type alone.
 */
#include "game/ui/module.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_pools.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/cards/costume_view.h"
#include "game/ui/cards/gacha_view.h"
#include "game/ui/dialogs/ascend_button_events.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/idfa_screen.h"
#include "game/ui/dialogs/information_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/dialogs/sums_screen.h"
#include "game/ui/dialogs/trade_screen.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/loading/build_information.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "game/ui/over_the_town.h"
#include "game/ui/overlay_controller.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_components.h"
#include "game/ui/screens/screen_module_installer.h"
#include "game/ui/widgets/buttons.h"
#include "game/ui/widgets/easy_tween.h"
#include "game/ui/widgets/goal_progress_bar.h"
#include "game/ui/widgets/image_url_view.h"
#include "game/ui/widgets/link_buttons.h"
#include "game/ui/widgets/scrolling.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/ui/widgets/ui_currency.h"
#include "game/ui/widgets/use_max_upgrade_button.h"
#include "game/ui/widgets/width_fit.h"

namespace qf::game {
namespace {

/// The scene tree owns it.
std::shared_ptr<LoadingScreen> MakeLoadingScreen(Container& container) {
  Application& app = container.app();
  // Instantiated switched off, so the screen is not seen until something switches its node on.
  Node& node = Template::Named(app, "loading/screen")->InstantiateInactive(app.scenes().root());
  // The container keeps a plain pointer to the component, so the node has to outlast a change of
  // scene.
  node.KeepAcrossScenes();
  // The deleter is empty because the component belongs to its node. A deleting one would free it a
  // second time once the node is destroyed.
  return {node.Get<LoadingScreen>(), [](LoadingScreen*) {}};
}

}  // namespace

// Types are passed as template arguments, so a new one also needs its header among the includes
// above.
void AddUiComponents(ComponentRegistry& types) {
  types.Add<ScreenModuleInstaller, UIScreenBlocker, UIScreenAutoOrder, UIScreenCloseButton>();
  types.Add<OverlayController, QuitGameListener>();
  types.Add<LoadingScreen, LoadingBuildInformation, LoadingScreenPopup, LoadingScreenPopupInstaller>();
  types.Add<ExplosionDestination, FloatingText, FloatingTextService, CardView, CostumeView, GachaView>();

  types.Add<GenericScreen, RewardScreen, InformationScreen, ProcessingScreen, PromptNotificationScreen>();
  types.Add<GenericRewardScreen, TradeScreen, UITradeObject, RateTheAppScreen, SumsScreen, IDFAScreen>();

  types.Add<PointerHandler, UIButton, UIGenericButton, UIGeneratorUseMaxUpgradeButton>();
  types.Add<NestedScrollRect, ScrollToTarget, ScrollCues, ImageURLView, RichTextHyperlink, UICurrency>();
  types.Add<MultiColorButton, MultiColorImage, LoadingButton, ToggleButton, GoalProgressBar, WidthFit>();
  types.Add<UIUrlOpenButton, UISupportUrlOpenButton, UISupportMailButton>();
  types.Add<UICopyDeviceIdToClipboardButton, UISetNicknameButton>();
  types.Add<EasyTweenFadeComponent, EasyTweenFadeSpriteRendererComponent, EasyTweenPositionComponent,
            EasyTweenRotationComponent, EasyTweenScaleComponent, EasyTweenGroup>();
}

// Takes the cranwork container, not the engine's one that the installers below use. EventPools
// must already be resolvable from it.
void AddUiEvents(const cranwork::DependencyContainer& container) {
  container.Resolve<cranwork::EventPools>().AddEventsToPool<AscendButtonDispatchEvent>();
}

// NonLazy has the screen made without waiting for somebody to resolve it, so its node is ready
// before it is first needed.
void InstallLoadingScreen(Container& container) { container.BindFrom<LoadingScreen>(MakeLoadingScreen).NonLazy(); }

void InstallEffects(Container& container) {
  container.Bind<FeedbackManager>();
  container.Bind<ExplosionManager>();
  container.Bind<UIExplosionService>();
  // Its Celebrating() asks the FeedbackManager bound above. The other services it asks are not
  // bound by this function, and it counts an absent one as idle.
  container.Bind<OverTheTown>();
}

}  // namespace qf::game
