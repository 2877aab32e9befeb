/*
 * Lets the player confirm only with the right word typed, then asks the back end to delete the
 * player. Success wipes the device's data and quits the game; failure tells the player, makes the
 * button usable again and hides the screen. `m_isDeleting` is set from the confirmation until a
 * failure, and stays set on success.
 */
#include "game/account/delete_account_screen.h"

#include "base/log.h"
#include "base/text.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "game/account/splash.h"
#include "game/save/player_attribute_service.h"
#include "game/save/player_manager.h"
#include "game/services/i18n.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/link_buttons.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

/// The player no longer exists on the back end, so this needs no screen, and the wipe waits for nothing.
void FinishDeletion(Application& app, const std::optional<std::string>& timerTrunkId) {
  app.container().Resolve<PlayerManager>().ClearLocalPersistence();
  // Must come before `Seal`, which holds back later writes.
  app.preferences().SetInt(DeletionWarningScreen::ALREADY_ACCEPT_DELETED_ACCOUNT_WARNING, 1);
  // What the scene writes as it shuts down belongs to the deleted account, and must not reach the next.
  app.preferences().Seal();

  if (!timerTrunkId) return app.RequestQuit();
  // Both answers quit, so a cooldown that could not be deleted does not keep the game open.
  app.container().Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
      *timerTrunkId, [&app] { app.RequestQuit(); },
      [&app](const veltrane::VeltraneError& error) {
        LogWarning("The timer trunk's cooldown was not deleted: {0}", error.message);
        app.RequestQuit();
      });
}

}  // namespace

void DeleteAccountScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_inputField", m_inputField);
  f("m_loadingButton", m_loadingButton);
}

void DeleteAccountScreen::OnInit() {
  OnClick(m_loadingButton->button(), [this] { OnConfirmClicked(); });
  lifetime() += m_inputField->onValueChanged().Subscribe([this](const std::string&) { UpdateButtonState(); });
}

void DeleteAccountScreen::OnBeforeShow() {
  m_inputField->SetText("");
  // Called outright, since setting an already empty field may not report a change.
  UpdateButtonState();
}

bool DeleteAccountScreen::IsWordTyped() const { return EqualsIgnoreCase(m_inputField->text(), DELETE_TEXT_KEY); }

void DeleteAccountScreen::UpdateButtonState() {
  // The button shows its waiting animation during the deletion, and typing must not replace it.
  if (m_isDeleting) return;
  if (IsWordTyped()) {
    m_loadingButton->SetBase();
  } else {
    // Looks disabled but still takes clicks, so that `OnConfirmClicked` can tell the player that
    // the word is wrong.
    m_loadingButton->SetDisabled(/*isInteractable=*/true, /*isLoading=*/false);
  }
}

void DeleteAccountScreen::OnConfirmClicked() {
  if (!IsWordTyped()) return app().signalBus().Fire(FloatingTextRequest{m_i18n->Get(NOT_CORRECT_TEXT_WORD_TYPED_KEY)});
  // Tests and sets in one step: a second click during the deletion finds true and sends nothing.
  if (std::exchange(m_isDeleting, true)) return;
  app().signalBus().Fire<OnGameDeleteConfirmSignal>();
  m_loadingButton->TryWaitingAnimation([this] { return !m_isDeleting; }, /*timeOut=*/0, nullptr);
  DeletePlayer();
}

void DeleteAccountScreen::DeletePlayer() {
  const auto trunks = m_staticData->GetAllData<cranwork::TimerTrunkData>();
  const auto trunkId = trunks.empty() ? std::nullopt : std::optional(trunks.front()->id());
  // The success action holds the app and the trunk's id instead of `this`, so it finishes the
  // deletion even if the screen is gone. The failure action works on the screen, so it is tied to
  // the screen's lifetime.
  m_playerManager->DeletePlayer([&app = app(), trunkId] { FinishDeletion(app, trunkId); },
                                lifetime().Guard([this](const auto& error) { OnGameDeleteProgressFailure(error); }));
}

void DeleteAccountScreen::OnGameDeleteProgressFailure(const veltrane::VeltraneError& error) {
  LogError("[DeleteAccountScreen->OnGameDeleteProgressFailure] Message: {0}", error.message);
  m_screenManager
      ->Open<GenericScreen>({.title = "screen.generic_event.game_reset.title",
                             .description = "screen.generic_event.game_reset.snapshot_fail_description",
                             .confirmText = "button.ok"})
      .KeepAlwaysOnTop();
  // While this is set, `UpdateButtonState` returns early and the next showing could not refresh
  // the button.
  m_isDeleting = false;
  m_loadingButton->ResetTweenerRoutiner();
  app().signalBus().Fire<OnGameDeleteFailureSignal>();
  Hide();
}

}  // namespace qf::game
