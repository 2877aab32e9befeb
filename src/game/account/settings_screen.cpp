/*
 * Runs the settings screen and the gear that opens it; the two find each other through the
 * container. A tap on the gear shows or hides the screen, and the screen tells the gear, just
 * before it shows or hides, to change its look, so the cross also goes away when something else
 * closes the settings. Both carry a mail badge that follows the inbox. The inbox and the
 * notification service may be absent, and their buttons are then switched off. The node that
 * offers a rating goes too when no review service is bound.
 */
#include "game/account/settings_screen.h"

#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/account/account_services.h"
#include "game/account/delete_account_screen.h"
#include "game/account/push_notification_settings_screen.h"
#include "game/account/sign_in_buttons.h"
#include "game/account/sound_switch.h"
#include "game/services/ab_group_manager.h"
#include "game/services/api_version.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/loading/build_information.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/screens/screen_signals.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {

void SettingsScreenButton::Describe(Fields& f) {
  f("m_image", m_image);
  f("m_canvas", m_canvas);
  f("m_closeSprite", m_closeSprite);
  f("m_mailBadge", m_mailBadge);
}

void SettingsScreenButton::InstallBindings(Container& container) {
  container.BindInstance(*this);
  // Taken from the image before IsOpen can replace it, so that IsClosed has the gear to put back.
  m_regularSprite = m_image->sprite();
}

void SettingsScreenButton::OnStart() {
  OnOwnClick(*this, [this] { ChangeState(); });
  // The tap is wired first because the gear must work without an inbox. The subscriptions below
  // all read the inbox, so they are made only when there is one.
  if (!m_inbox) return;
  SignalBus& signals = app().signalBus();
  lifetime() += signals.Subscribe<OnMessageReceivedResponseSignal>([this] { ShowMailBadge(); });
  lifetime() += signals.Subscribe<OnScreenAfterShowSignal>([this](const ScreenSignal& signal) {
    // The badge goes once the inbox is on screen. When the inbox hides, the next handler asks
    // again, so mail left uncollected brings the badge back.
    if (m_inbox->IsInboxScreen(signal.screen) && m_inbox->HasMessageToCollect()) m_mailBadge->SetActive(false);
  });
  lifetime() += signals.Subscribe<OnScreenAfterHideSignal>([this](const ScreenSignal& signal) {
    if (m_inbox->IsInboxScreen(signal.screen)) ShowMailBadge();
  });
}

// Reads the inbox without testing it, so it may be called only from the subscriptions made after
// the check in OnStart.
void SettingsScreenButton::ShowMailBadge() { m_mailBadge->SetActive(m_inbox->HasMessageToCollect()); }

void SettingsScreenButton::ChangeState() {
  m_mailBadge->SetActive(false);
  // The sprite is not changed here, since the screen itself calls IsOpen and IsClosed on its way
  // in and out.
  if (m_screenManager->IsShown<SettingsScreen>()) return m_screenManager->Hide<SettingsScreen>();
  m_screenManager->Open<SettingsScreen>();
}

void SettingsScreenButton::IsOpen(const UIScreen& settings) {
  m_image->SetSprite(m_closeSprite);
  m_canvas->SetSortingLayer(settings.canvas().sortingLayer());
  // One above the screen: if that has order 20, the gear gets 21 in the same layer and is drawn
  // over it, ready to close it.
  m_canvas->SetSortingOrder(settings.canvas().sortingOrder() + 1);
  m_canvas->SetOverrideSorting(true);
}

void SettingsScreenButton::IsClosed() {
  m_image->SetSprite(m_regularSprite);
  m_canvas->SetOverrideSorting(false);
}

void SettingsScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_userIdText", m_userIdText);
  f("m_clientVersionText", m_clientVersionText);
  f("m_environmentText", m_environmentText);
  f("m_contentBucketText", m_contentBucketText);
  f("m_overlay", m_overlay);
  f("m_musicSwitch", m_musicSwitch);
  f("m_effectsSwitch", m_effectsSwitch);
  f("m_mailButton", m_mailButton);
  f("m_notificationButton", m_notificationButton);
  f("m_deleteButton", m_deleteButton);
  f("m_restorePurchasesButton", m_restorePurchasesButton);
  f("m_mailBadge", m_mailBadge);
  f("m_facebookLoginButton", m_facebookLoginButton);
}

void SettingsScreen::OnInit() {
  OnClick(m_overlay, [this] { Hide(); });
  OnClick(m_deleteButton, [this] { m_screenManager->Open<DeleteAccountScreen>(); });
  OnClick(m_restorePurchasesButton, [this] { RestorePurchases(); });
  OnClick(m_mailButton, [this] {
    Hide();
    m_mailBadge->SetActive(false);
    m_inbox->OpenInbox();
  });
  OnClick(m_notificationButton, [this] {
    Hide();
    m_screenManager->Open<PushNotificationSettingsScreen>();
  });

  // Without the setting the button stays hidden, as the fallback is false.
  m_deleteButton->node().SetActive(m_settingsReader->Get(GAME_DELETE_BUTTON_ENABLE, false));
  m_restorePurchasesButton->node().SetActive(false);
  // Hiding the button when there is no inbox is what lets its click handler use m_inbox unchecked.
  m_mailButton->node().SetActive(static_cast<bool>(m_inbox));
  m_notificationButton->node().SetActive(static_cast<bool>(m_notifications));
  lifetime() += app().signalBus().Subscribe<OnMessageReceivedResponseSignal>([this] { ShowMailBadge(); });
}

void SettingsScreen::Populate() {
  ShowInfo();
  m_musicSwitch->Show();
  m_effectsSwitch->Show();
  ShowMailBadge();
}

void SettingsScreen::OnBeforeShow() {
  m_settingsButton->IsOpen(*this);
  // Success and failure both close the settings. Setup also refreshes the button, so a login state
  // that changed since the last show is picked up here.
  const auto hide = [this] { HideImmediate(); };
  m_facebookLoginButton->Setup(hide, hide);
}

void SettingsScreen::OnBeforeHide() { m_settingsButton->IsClosed(); }

void SettingsScreen::ShowInfo() {
  const auto show = [this](const Handle<Text>& text, std::string_view key, std::string_view value) {
    text->SetText(Format("{0}: {1}", m_i18n->Get(key), value));
  };
  const APIVersionUtility api(container());
  show(m_userIdText, "screen.settings.user_id", app().device().id());
  show(m_clientVersionText, "screen.settings.client_version", app().device().version());
  show(m_environmentText, "screen.settings.environment",
       Format("{0}-v{1}", NameOf(api.APIEnvironment()), api.APIVersion()));
  // The group's text is appended to the bucket with no separator.
  show(m_contentBucketText, "screen.settings.content_bucket",
       ContentBucket(app()) + m_abGroupManager->GetABGroupToDisplay(/*showDefault=*/false));
}

// Unlike the gear's method of the same name, this one may run without an inbox, since Populate
// calls it regardless. The badge is then off.
void SettingsScreen::ShowMailBadge() { m_mailBadge->SetActive(m_inbox && m_inbox->HasMessageToCollect()); }

void SettingsScreen::RestorePurchases() {
  IPurchaseRestorer& purchases = *m_purchases;
  // Opened before the request, so that even an answer given within the call finds the screen there
  // to hide.
  m_screenManager->Open<ProcessingScreen>({});
  purchases.RestorePurchases(lifetime().Guard([this](bool succeeded) {
    m_screenManager->Hide<ProcessingScreen>();
    m_floatingTexts->Create({m_i18n->Get(succeeded ? "floating_text.restore_purchases_success"
                                                   : "floating_text.restore_purchases_failed")});
    Hide();
  }));
}

void RateTheApp::OnCreated() {
  // With no review service the node is switched off and no click is wired.
  if (!container().TryResolve<IAppReview>()) return node().SetActive(false);
  OnOwnClick(*this, [this] {
    m_screenManager->Open<RateTheAppScreen>();
    m_screenManager->Hide<SettingsScreen>();
  });
}

}  // namespace qf::game
