#pragma once

#include "engine/render/sprite.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class ABGroupManager;
class FacebookLoginButton;
class FloatingTextService;
class I18N;
class IMessageInbox;
class INotificationKinds;
class IPurchaseRestorer;
class ScreenManager;
class SettingsManager;
class SoundSwitch;

/// The gear, which opens and closes the settings. It binds itself in the container of "Game".
class SettingsScreenButton final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  void ChangeState();
  /// It turns into a cross, just above that screen.
  void IsOpen(const UIScreen& settings);
  void IsClosed();

 private:
  void OnStart() override;
  void ShowMailBadge();

  Handle<Image> m_image;
  Handle<Canvas> m_canvas;
  SpriteRef m_closeSprite;
  Handle<Node> m_mailBadge;
  Injected<ScreenManager> m_screenManager{this};
  Injected<IMessageInbox> m_inbox{this};
  SpriteRef m_regularSprite;
};

/// Sound, the ways to the account's other screens, and what support would ask for. The sound's switches, the sign-ins
/// and the state of the cloud save are components of their own in its template.
class SettingsScreen final : public UIScreen, public IMenuScreen {
 public:
  static constexpr std::string_view GAME_DELETE_BUTTON_ENABLE = "game_reset_screen_enable";

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;

  void ShowInfo();
  void ShowMailBadge();
  void RestorePurchases();

  Handle<Text> m_userIdText;
  Handle<Text> m_clientVersionText;
  Handle<Text> m_environmentText;
  Handle<Text> m_contentBucketText;
  Handle<Button> m_overlay;
  Handle<SoundSwitch> m_musicSwitch;
  Handle<SoundSwitch> m_effectsSwitch;
  Handle<Button> m_mailButton;
  Handle<Button> m_notificationButton;
  Handle<Button> m_deleteButton;
  Handle<Button> m_restorePurchasesButton;
  Handle<Node> m_mailBadge;
  Handle<FacebookLoginButton> m_facebookLoginButton;

  Injected<ScreenManager> m_screenManager{this};
  Injected<ABGroupManager> m_abGroupManager{this};
  Injected<IMessageInbox> m_inbox{this};
  Injected<INotificationKinds> m_notifications{this};
  Injected<IPurchaseRestorer> m_purchases{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<SettingsScreenButton> m_settingsButton{this};
  Injected<I18N> m_i18n{this};
  Injected<SettingsManager> m_settingsReader{this};
};

/// Makes the button on its node trade the settings for the offer to rate the game.
class RateTheApp final : public Component {
  void OnCreated() override;

  Injected<ScreenManager> m_screenManager{this};
};

}  // namespace qf::game
