#include "game/app/start_recovery.h"

#include "base/utf8.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/model/active_content.h"
#include "game/model/game_host.h"
#include "game/model/scene_names.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/i18n.h"
#include "game/services/local_save.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/loading/loading_screen_popup.h"

namespace qf::game {
namespace {

constexpr int kMaxMessageLength = 500;

std::string Shortened(std::string_view message) {
  std::size_t end = 0;
  for (int i = 0; i < kMaxMessageLength && end < message.size(); ++i) (void)NextCodePoint(message, end);
  return std::string(message.substr(0, end));
}

}  // namespace

// A scene that cannot be set up leaves nothing on screen, and nothing else to answer for it.
StartRecovery::StartRecovery(Container& container) : Injectable(container) {
  m_lifetime += app().scenes().failed().Subscribe(
      [this](const std::string& /*name*/, const std::string& error) { Recover(Cause::SetUp, error); });
}

void StartRecovery::Recover(Cause cause, std::string_view message) {
  // The main game shares the save, so an event that cannot start proves nothing about it.
  const bool wasEvent = m_activeContent->IsEvent();
  const bool isSaveAside = cause == Cause::Save && !wasEvent && SetSaveAside();
  app().signalBus().Fire(OnStartGameFailedSignal{Shortened(message), isSaveAside});
  m_activeContent->contentToLoad = MAIN_GAME_CONTENT_ID;

  if (wasEvent || isSaveAside) return Reload();
  // Once, the cache may have been damaged. Twice, it is what the server sends.
  if (cause == Cause::GameData && !std::exchange(m_hasFetchedAgain, true)) return Reload();
  OfferRetry();
}

// The count makes the next loading restore the cloud's save, and give up after two.
bool StartRecovery::SetSaveAside() {
  return RunContained([this] {
    IncrementLoadingAttempts(app().preferences());
    SetLocalSaveAside(app());
  });
}

void StartRecovery::OfferRetry() {
  m_loadingScreen->Show({});
  Node& piece = Template::Named(app(), "loading/popup")->Instantiate(app().scenes().scene());
  piece.FindInChildren<LoadingScreenPopup>(Search::All)
      ->Show({.title = m_i18n->Get("loading.start_failed.title"),
              .topMessage = m_i18n->Get("loading.start_failed.description"),
              .confirmText = m_i18n->GetOrDefault("loading.retry_screen.retry", "Retry"),
              .onConfirm = [this] { Reload(); }});
}

// The bundles are asked for again: the server may have mended them meanwhile, and one may be what failed.
void StartRecovery::Reload() {
  m_assetBundleManager->Reset();
  m_assetManager->Reset();
  m_loadingScreen->ShowScreenAndLoadScene(LoadingScreenStates::Initial, kLoadingScene);
}

}  // namespace qf::game
