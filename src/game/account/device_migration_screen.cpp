/*
 * Lets the player settle a conflict between two saves. A tap on a card selects it and brings in
 * the confirm button, that button raises the card in the popup, and the popup's own confirm sends
 * the choice through the controller to `SaveChoice`. The answer passes through `Announce`, which
 * shows a text and calls back after a pause. Success then quits the app or hides the screen, while
 * failure brings the popup back for another try.
 */
#include "game/account/device_migration_screen.h"

#include "base/text.h"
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
// The callback that follows may quit the app or hide the screen, so the floating text gets this
// long first.
constexpr float kAnnouncementSeconds = 1.4f;

/// `side` is -1 for the left and 1 for the right.
void FanOut(Node& card, float side) {
  constexpr float kMoveSeconds = 0.14f;
  TweenPositionX(card, side * 240, kMoveSeconds).SetEase(Ease::OutQuint);
  // The turn starts at 0.8 * 0.14 = 0.112 s, shortly before the move ends at 0.14 s, so the two
  // overlap. A `side` of -1 gives x -240 and rotation 4.
  TweenRotation(card, side * -4, 0.1f).SetDelay(0.8f * kMoveSeconds);
}

}  // namespace

SavedGameData DeviceMigrationScreenController::DeviceSavedGame() const {
  veltrane::Player player = m_sdk->player().player().value_or(veltrane::Player{});
  // The back end's date is the cloud's; this card shows when this device saved.
  const auto latestSave = m_playerManager->ReadLatestSave();
  const auto millis = latestSave ? ParseNumber<Millis>(*latestSave) : std::nullopt;
  // Set in both cases: a missing or unparsable number gives a default date rather than leaving the
  // back end's.
  player.lastSaveGame = millis ? veltrane::DateTime::FromUtc(*millis) : veltrane::DateTime{};
  return SavedGameData::From(
      std::move(player), [this](std::string_view name) { return m_playerPersistenceManager->GetAttributeItem(name); });
}

void DeviceMigrationScreenController::ResolveConflict(bool overrideLocalPlayer, Action onSuccess,
                                                      SaveChoice::OnFailure onFailure) {
  const Action succeeded = [=, this] {
    // At once, and before the save is gone: the next start restores the cloud's save if this ends half way.
    if (overrideLocalPlayer) m_playerManager->ClearLocalPersistence();
    Announce("floating_text.migrate_device_success", [=, this] {
      CallIfSet(data().onResolved);
      onSuccess();
    });
  };
  // The local save is untouched on this path, so the player can try again.
  const SaveChoice::OnFailure failed = [=, this](bool mayChooseAgain) {
    Announce("floating_text.migrate_device_failed", [=] { onFailure(mayChooseAgain); });
  };
  if (IsSocialMediaConflict()) {
    m_screenManager->Open<ProcessingScreen>({kMigrationPatience, "screen.in_game_loading.migrating"}).KeepAlwaysOnTop();
  }
  // Both callbacks capture `this` and come later, so the guard ties them to the controller's
  // lifetime.
  m_saveChoice->Make(data().conflict, overrideLocalPlayer, m_lifetime.Guard(succeeded), m_lifetime.Guard(failed));
}

void DeviceMigrationScreenController::Announce(std::string_view textKey, Action then) {
  m_screenManager->Hide<ProcessingScreen>();
  app().signalBus().Fire(FloatingTextRequest{m_i18n->Get(textKey)});
  m_routiner->WaitForSeconds(m_lifetime.Guard(std::move(then)), kAnnouncementSeconds);
}

void DeviceMigrationScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_cloudWarning", m_cloudWarning);
  f("m_deviceWarning", m_deviceWarning);
  f("m_confirmButton", m_confirmButton);
  f("m_cardsPlaceholder", m_cardsPlaceholder);
  f("m_deviceCard", m_deviceCard);
  f("m_cloudCard", m_cloudCard);
  f("m_confirmationPopup", m_confirmationPopup);
}

void DeviceMigrationScreen::OnInit() {
  OnClick(m_deviceCard->button(), [this] { Select(*m_deviceCard); });
  OnClick(m_cloudCard->button(), [this] { Select(*m_cloudCard); });
  // `m_selected` is set whenever this button can be tapped: `Select` sets it before showing the
  // button, and `ClearSelection` hides the button before emptying it.
  OnClick(m_confirmButton, [this] { BlockDuring(m_confirmationPopup->Show(*m_selected)); });
  OnClick(m_confirmationPopup->cancelButton(),
          [this] { BlockDuring(m_confirmationPopup->Cancel([this] { ClearSelection(); })); });
  OnClick(m_confirmationPopup->confirmButton(), [this] { OnConfirmed(); });
}

void DeviceMigrationScreen::Populate() {
  m_isResolving = false;
  m_isChoiceFixed = false;
  // A failed attempt in an earlier showing may have hidden it.
  m_confirmationPopup->cancelButton()->node().SetActive(true);
  m_confirmationPopup->Setup();
  // Must come before the cards' `Setup`, which centres each card in its parent: this puts them
  // back under the placeholder first.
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
  // A second tap on the chosen card must not restart its tween.
  if (m_selected.get() == &card) return;
  m_selected = card;
  (card.isLocal() ? m_cloudCard : m_deviceCard)->Unselect(/*animated=*/true);
  card.Select();
  m_cloudWarning->SetActive(!card.isLocal());
  m_deviceWarning->SetActive(card.isLocal() && !controller().IsSocialMediaConflict());

  Node& confirm = m_confirmButton->node();
  // Already there when the player only switches cards, so it pops in once per selection round.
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
  m_deviceWarning->SetActive(false);
  m_confirmButton->node().SetActive(false);
  // Without this, `Select` would ignore a tap on the card that was chosen before.
  m_selected = {};
}

void DeviceMigrationScreen::OnConfirmed() {
  const bool keepCloud = !m_selected->isLocal();
  // With the cloud's save kept, the local one has been cleared, so the app quits and the next
  // start restores the cloud's.
  const auto onSuccess = [this, keepCloud] { keepCloud ? app().RequestQuit() : HideImmediate(); };
  const auto onFailure = [this](bool mayChooseAgain) {
    m_isResolving = false;
    // The back end may have carried the choice out, so only the same one can be sent again.
    m_isChoiceFixed = m_isChoiceFixed || !mayChooseAgain;
    m_confirmationPopup->cancelButton()->node().SetActive(!m_isChoiceFixed);
    BlockDuring(m_confirmationPopup->Reappear());
  };
  m_isResolving = true;
  // Not `BlockDuring`, which would let taps through when `Vanish` ends: the block must outlast the
  // request, and on failure it ends with `Reappear`.
  SetBlockScreen(true);
  m_confirmationPopup->Vanish().OnComplete(
      [=, this] { controller().ResolveConflict(keepCloud, onSuccess, onFailure); });
}

void DeviceMigrationScreen::BlockDuring(const Tween& tween) {
  SetBlockScreen(true);
  tween.OnComplete([this] { SetBlockScreen(false); });
}

}  // namespace qf::game
