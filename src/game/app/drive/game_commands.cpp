#include "game/app/drive/game_commands.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/drive/driver.h"
#include "engine/drive/sight.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "game/app/quillfens_main.h"
#include "game/model/active_content.h"
#include "game/model/scene_names.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

constexpr const char* kConsentButton = "acceptConsent";

bool IsTownReady(const Scenes& scenes) {
  const auto* main = scenes.Find<QuillfensMain>();
  return main && main->isStageReady() && !scenes.isLoading() && !scenes.Find<LoadingScreen>();
}

/// The consent, or the question before a download, which is the one popup that names a size.
const char* ButtonToAccept(const Scenes& scenes) {
  if (scenes.currentName() == kSplashScene) return kConsentButton;
  const auto* popup = scenes.Find<LoadingScreenPopup>();
  return popup && !popup->data().bottomMessage.empty() ? "confirm" : nullptr;
}

void Start(Driver& driver) {
  const Scenes& scenes = driver.app().scenes();
  driver.WaitUntil("town", [&] {
    if (const char* path = ButtonToAccept(scenes)) {
      const Sight sight(driver.app());
      if (const Sight::Item* button = sight.Find(path); button && sight.IsTappable(*button)) driver.Tap(path);
    } else if (const auto* popup = scenes.Find<LoadingScreenPopup>()) {
      throw Error(Format("{0}: {1}", popup->data().title, popup->data().topMessage));
    }
    return IsTownReady(scenes);
  });
}

/// The top one last.
std::vector<const UIScreen*> ShownScreens(Container& scene) {
  std::vector<const UIScreen*> shown;
  if (const auto* screens = scene.TryResolve<ScreenManager>()) {
    for (const Handle<UIScreen>& screen : screens->stack()) {
      if (screen) shown.push_back(screen.get());
    }
  }
  return shown;
}

std::string ClassOf(const UIScreen& screen) { return TypeName(typeid(screen)); }

/// Outside "Game" there is no stage, and the lists are empty.
void DescribeState(Container& scene, Json& state) {
  const auto* content = scene.TryResolve<cranwork::Content>();
  Json::Object currencies;
  Json::Array generators;
  if (content) {
    for (const auto& currency : scene.Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
      currencies.emplace_back(currency->instanceId(), currency->Get());
    }
  }
  if (content && content->currentStage()) {
    for (const auto& generator : content->currentStage()->generatorEntities()) {
      generators.emplace_back(Json::Object{{"id", generator->instanceId()},
                                           {"units", generator->generatorEntitySavedData().generatorUnit()},
                                           {"automated", generator->IsAutomated()}});
    }
  }
  Json::Array screens;
  for (const UIScreen* screen : ShownScreens(scene)) screens.emplace_back(ClassOf(*screen));

  state.Set("screens", std::move(screens));
  state.Set("content", scene.Resolve<ActiveContent>().currentContentId);
  state.Set("stage", content ? content->currentStageId() : "");
  state.Set("currencies", std::move(currencies));
  state.Set("generators", std::move(generators));
}

}  // namespace

void AddGameCommands(Driver& driver) {
  const Scenes& scenes = driver.app().scenes();
  driver.AddCommand("start", [&driver](std::string_view arguments, Json&) {
    (void)Driver::Numbers(arguments, 0);
    Start(driver);
  });
  driver.AddCondition("screen", [&scenes](std::string_view name) {
    // A screen takes no taps until it stands still.
    return std::ranges::any_of(ShownScreens(scenes.container()), [&](const UIScreen* screen) {
      return ClassOf(*screen) == name && !screen->isAnimating();
    });
  });
  scenes.root().lifetime() +=
      driver.describingState.Subscribe([&scenes](Json& state) { DescribeState(scenes.container(), state); });
}

}  // namespace qf::game
