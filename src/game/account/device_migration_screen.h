#pragma once

#include "game/save/save_choice.h"
#include "game/save/save_signals.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Tween;
}

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class DeviceMigrationConfirmationPopup;
class I18N;
class PlayerManager;
class PlayerPersistenceManager;
class Routiner;
class ScreenManager;
class SelectableSavedGameItem;

class DeviceMigrationScreenController final : public ScreenController<OnSaveConflictSignal> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] SavedGameData DeviceSavedGame() const;
  [[nodiscard]] const SavedGameData& CloudSavedGame() const { return data().conflict.cloudSavedGame; }
  [[nodiscard]] bool IsSocialMediaConflict() const { return !data().conflict.userId.empty(); }

  /// Tells the back end which save stays, and the player how that went; the callback follows a moment later.
  /// When the cloud's stays, the local save is gone by then.
  void ResolveConflict(bool overrideLocalPlayer, Action onSuccess, SaveChoice::OnFailure onFailure);

 private:
  void Announce(std::string_view textKey, Action then);

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<PlayerManager> m_playerManager{this};
  Injected<PlayerPersistenceManager> m_playerPersistenceManager{this};
  Injected<SaveChoice> m_saveChoice{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<Routiner> m_routiner{this};
  Injected<I18N> m_i18n{this};
  Lifetime m_lifetime;
};

/// Shows two competing saves as cards, and lets the player keep one. No sync runs while it is open.
class DeviceMigrationScreen final : public UIScreenWith<DeviceMigrationScreenController> {
 public:
  void Describe(Fields& f) override;

  /// Not while a choice is on its way, nor once one may have reached the back end unheard.
  [[nodiscard]] bool AllowHideUsingEscape() const override { return !m_isResolving && !m_isChoiceFixed; }

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnAfterShow() override;

  void Select(SelectableSavedGameItem& card);
  void ClearSelection();
  void OnConfirmed();
  void BlockDuring(const Tween& tween);

  Handle<Node> m_cloudWarning;
  /// Shown while this device's card is chosen over the player's own save in the cloud.
  Handle<Node> m_deviceWarning;
  Handle<Button> m_confirmButton;
  Handle<Node> m_cardsPlaceholder;
  Handle<SelectableSavedGameItem> m_deviceCard;
  Handle<SelectableSavedGameItem> m_cloudCard;
  Handle<DeviceMigrationConfirmationPopup> m_confirmationPopup;
  Injected<PlayerPersistenceManager> m_playerPersistenceManager{this};
  Handle<SelectableSavedGameItem> m_selected;
  bool m_isResolving = false;
  bool m_isChoiceFixed = false;
};

}  // namespace qf::game
