#include "game/account/device_migration_screen.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "game/account/device_migration_popup.h"
#include "game/account/saved_game_item.h"
#include "game/save/player_manager.h"
#include "game/save/player_persistence_manager.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/link_buttons.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr float kMigrationPatience = 240;
constexpr float kAnnouncementSeconds = 1.4f;

/// `side` is -1 for the left and 1 for the right.
void FanOut(Node& card, float side) {
  constexpr float kMoveSeconds = 0.14f;
  TweenPositionX(card, side * 240, kMoveSeconds).SetEase(Ease::OutQuint);
  TweenRotation(card, side * -4, 0.1f).SetDelay(0.8f * kMoveSeconds);
}

}  // namespace

SavedGameData DeviceMigrationScreenController::DeviceSavedGame() const {
  return SavedGameData::From(m_sdk->player().player().value_or(veltrane::Player{}), [this](std::string_view name) {
    return m_playerPersistenceManager->GetAttributeItem(name);
  });
}

void DeviceMigrationScreenController::ResolveConflict(bool overrideLocalPlayer, Action onSuccess, Action onFailure) {
  const Action succeeded = m_lifetime.Guard([=, this] {
    // At once: the back end now takes this device's syncs, and one from the old save would mix the two.
    if (overrideLocalPlayer) m_playerManager->ClearLocalPersistence();
    Announce("floating_text.migrate_device_success", [=, this] {
      CallIfSet(data().onResolved);
      onSuccess();
    });
  });
  const veltrane::FailureCallback failed = m_lifetime.Guard(
      [=, this](const veltrane::VeltraneError&) { Announce("floating_text.migrate_device_failed", onFailure); });

  if (IsSocialMediaConflict()) {
    m_screenManager->Open<ProcessingScreen>({kMigrationPatience, "screen.in_game_loading.migrating"}).KeepAlwaysOnTop();
    const SaveConflict& conflict = data().conflict;
    m_sdk->devices()
        .MigrateDevice(m_lifetime, app().device().id(), conflict.userId, conflict.socialPlatform, overrideLocalPlayer)
        .OnSuccess(succeeded)
        .OnFailure(failed);
  } else if (overrideLocalPlayer) {
    m_playerPersistenceManager->ClaimCloudSave(succeeded, failed);
  } else {
    m_playerPersistenceManager->ReplaceCloudSave(succeeded, failed);
  }
}

void DeviceMigrationScreenController::Announce(std::string_view textKey, Action then) {
  m_screenManager->Hide<ProcessingScreen>();
  app().signalBus().Fire(FloatingTextRequest{m_i18n->Get(textKey)});
  m_routiner->WaitForSeconds(m_lifetime.Guard(std::move(then)), kAnnouncementSeconds);
}

void DeviceMigrationScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_cloudWarning", m_cloudWarning);
  f("m_confirmButton", m_confirmButton);
  f("m_cardsPlaceholder", m_cardsPlaceholder);
  f("m_deviceCard", m_deviceCard);
  f("m_cloudCard", m_cloudCard);
  f("m_confirmationPopup", m_confirmationPopup);
}

void DeviceMigrationScreen::OnInit() {
  OnClick(m_deviceCard->button(), [this] { Select(*m_deviceCard); });
  OnClick(m_cloudCard->button(), [this] { Select(*m_cloudCard); });
  OnClick(m_confirmButton, [this] { BlockDuring(m_confirmationPopup->Show(*m_selected)); });
  OnClick(m_confirmationPopup->cancelButton(),
          [this] { BlockDuring(m_confirmationPopup->Cancel([this] { ClearSelection(); })); });
  OnClick(m_confirmationPopup->confirmButton(), [this] { OnConfirmed(); });
}

void DeviceMigrationScreen::Populate() {
  m_isResolving = false;
  m_confirmationPopup->Setup();
  ClearSelection();
  m_deviceCard->Setup(controller().DeviceSavedGame());
  m_cloudCard->Setup(controller().CloudSavedGame());
}

void DeviceMigrationScreen::OnBeforeShow() { whileShown() += m_playerPersistenceManager->HoldSyncs(); }

void DeviceMigrationScreen::OnAfterShow() {
  FanOut(m_deviceCard->node(), -1);
  FanOut(m_cloudCard->node(), 1);
}

void DeviceMigrationScreen::Select(SelectableSavedGameItem& card) {
  if (m_selected.get() == &card) return;
  m_selected = card;
  (card.isLocal() ? m_cloudCard : m_deviceCard)->Unselect(/*animated=*/true);
  card.Select();
  m_cloudWarning->SetActive(!card.isLocal());

  Node& confirm = m_confirmButton->node();
  if (confirm.activeSelf()) return;
  confirm.SetActive(true);
  confirm.SetScale(0);
  TweenScale(confirm, 1.0f, 0.3f).SetEase(Ease::OutBack);
}

void DeviceMigrationScreen::ClearSelection() {
  for (const auto& card : {m_deviceCard, m_cloudCard}) {
    card->node().SetParent(*m_cardsPlaceholder);
    card->Unselect(/*animated=*/false);
  }
  m_cloudWarning->SetActive(false);
  m_confirmButton->node().SetActive(false);
  m_selected = {};
}

void DeviceMigrationScreen::OnConfirmed() {
  const bool keepCloud = !m_selected->isLocal();
  const auto onSuccess = [this, keepCloud] { keepCloud ? app().RequestQuit() : HideImmediate(); };
  const auto onFailure = [this] {
    m_isResolving = false;
    BlockDuring(m_confirmationPopup->Reappear());
  };
  m_isResolving = true;
  SetBlockScreen(true);
  m_confirmationPopup->Vanish().OnComplete(
      [=, this] { controller().ResolveConflict(keepCloud, onSuccess, onFailure); });
}

void DeviceMigrationScreen::BlockDuring(const Tween& tween) {
  SetBlockScreen(true);
  tween.OnComplete([this] { SetBlockScreen(false); });
}

}  // namespace qf::game
