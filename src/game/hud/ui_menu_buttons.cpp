/*
 * Runs a row of menu tabs: a tap on a tab is checked against its locks, then handed to the row,
 * which selects one tab and deselects the others. The row records the new tab first and then calls
 * SetSelected on its buttons, and the selected one hides the other tabs' screens and shows its
 * own. Screens that close by themselves come back as a signal, which sends the row home. Locks are
 * enforced on the tap path only, so code that calls SetSelectedButton directly goes past them.
 */
#include "game/hud/ui_menu_buttons.h"

#include "base/log.h"
#include "base/text.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "game/model/game_signals.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/ui/screens/screen_signals.h"
#include "game/ui/widgets/buttons.h"
#include "game/ui/widgets/link_buttons.h"

namespace qf::game {
namespace {

// The containers are optional per tab: an unset handle is skipped, so a tab may lack any of them.
void ShowIfSet(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void UIMenuButton::Describe(Fields& f) {
  f("m_screen", m_screen);
  f("m_containerOff", m_containerOff);
  f("m_containerOn", m_containerOn);
  f("m_containerLocked", m_containerLocked);
  f("m_alert", m_alert);
  f("m_screenContainer", m_screenContainer);
  f("m_rightHUD", m_rightHUD);
  f("m_leftHUD", m_leftHUD);
  f("m_forceLock", m_forceLock);
}

Button& UIMenuButton::button() const { return *Handle<Button>(node().Get<Button>()); }

const TabScreen* UIMenuButton::tabScreen() const { return container().TryResolve<TabScreen>(NameOf(m_screen)); }

// The stage lock is worked out once, here. A stage gained later does not open the tab until the
// component is created again.
void UIMenuButton::OnCreated() {
  OnOwnClick(*this, [this] { OnMenuButtonClick(); });
  m_isLocked = IsLockedByStage();
}

void UIMenuButton::OnStart() {
  // Home starts the menu by acting as if it were tapped, which selects it and puts the other tabs
  // in their unselected look. It has to come before the screen check, since home has no screen and
  // would be switched off there.
  if (m_screen == MenuTab::HOME) return OnMenuButtonClick();
  if (!tabScreen()) return node().SetActive(false);
  if (m_screen == MenuTab::LEADERBOARD) {
    if (!m_leaderboard->IsLeaderboardVisible()) return node().SetActive(false);
    // Outside the main game, an edition without a leaderboard locks the tab for good. A lock that
    // is already set is never lifted here.
    if (!m_forceLock && !IsMainGame(m_content.get())) m_forceLock = !m_leaderboard->CurrentEditionHasLeaderboard();
  }
  ShowLook();
}

void UIMenuButton::OnFrame() {
  const TabScreen* screen = tabScreen();
  // The order of the conditions matters: wantsAttention is an optional callback, so it is tested
  // before it is called, and a locked tab never asks its screen.
  ShowIfSet(m_alert, screen && screen->wantsAttention && !IsLocked() && screen->wantsAttention());
}

// The key is built from the lower-cased tab name, so a tab named STORE reads
// "bottom_hud_store_min_stage". A setting that is absent or not a number gives stage 3.
int UIMenuButton::OpeningStage() const {
  constexpr int kUsualFirstStage = 3;
  const std::string setting = m_settingsReader->Get(Format(MIN_STAGE_KEY, ToLower(NameOf(m_screen))), "");
  return ParseNumber<int>(setting).value_or(kUsualFirstStage);
}

bool UIMenuButton::IsLockedByStage() const {
  if (m_screen == MenuTab::HOME || m_screen == MenuTab::LEADERBOARD || !IsMainGame(m_content.get())) return false;
  // The stage index counts from 0 and the setting from 1. With an opening stage of 3, index 1 is
  // stage 2 and stays locked (3 > 2), while index 2 is stage 3 and opens (3 > 3 is false).
  return OpeningStage() > m_content->currentStageIndex() + 1;
}

std::string UIMenuButton::LockedText() const {
  return m_i18n->Get(Format("floating_text.locked_hud.{0}", NameOf(m_screen)), OpeningStage());
}

void UIMenuButton::OnMenuButtonClick() {
  // The leaderboard branches off before the lock test because its own checks decide between
  // opening, refusing and initializing.
  if (m_screen == MenuTab::LEADERBOARD) return OpenLeaderboard();
  if (IsLocked()) return Refuse();
  Toggle();
}

// Does nothing in the main game. Elsewhere it toggles a ready leaderboard, refuses one that is
// locked or not due to be initialized, and otherwise starts the initialization. Success runs this
// method again, so the conditions are checked afresh rather than assumed; failure only shows the
// connection message.
void UIMenuButton::OpenLeaderboard() {
  if (IsMainGame(m_content.get())) return;
  if (m_leaderboard->CurrentEditionHasLeaderboard() && m_leaderboard->IsLeaderboardEnabled()) return Toggle();
  if (m_forceLock || !m_leaderboard->IsToInitializeLeaderboard()) return Refuse();
  m_leaderboard->TryInitializeCurrentLeaderboard(
      lifetime().Guard([this] { OpenLeaderboard(); }),
      lifetime().Guard([this] { Say("floating_text.locked_hud.{0}_check_connection"); }));
}

// A second tap on the selected tab leads home; home itself just gets selected again.
void UIMenuButton::Toggle() { m_menu->SetSelectedButton(m_isSelected ? MenuTab::HOME : m_screen); }

void UIMenuButton::Refuse() {
  m_audioManager->PlayLockedSound();
  app().signalBus().Fire(FloatingTextRequest{LockedText()});
}

void UIMenuButton::Say(std::string_view keyPattern) {
  app().signalBus().Fire(FloatingTextRequest{m_i18n->Get(Format(keyPattern, NameOf(m_screen)))});
}

void UIMenuButton::SetSelected(bool selected) {
  m_isSelected = selected;
  // The look depends on m_isSelected, so the flag has to be set first.
  ShowLook();
  if (!selected) return;

  // The other tabs' screens are hidden before the new one is shown. Tabs without a bound screen
  // are passed over.
  for (const Handle<UIMenuButton>& other : m_menu->buttons()) {
    if (const TabScreen* screen = other->tabScreen(); screen && other->m_screen != m_screen) {
      screen->hide(*m_screenManager);
    }
  }
  if (m_screen == MenuTab::HOME) {
    app().signalBus().Fire(OnScenaryChangeSignal{TOP_STRIP_COLOR, BOTTOM_STRIP_COLOR});
  } else if (const TabScreen* screen = tabScreen()) {
    screen->show(*m_screenManager);
  } else {
    LogError("[{0}].[{1}] {2}={3} was not expected.", "UIMenuButton", "SetSelected", "m_screen", NameOf(m_screen));
  }
}

void UIMenuButton::ForceLock() {
  m_forceLock = true;
  ShowLook();
}

// A lock outranks selection: a tab that is both selected and locked shows only its locked
// container, although SetSelected still opens its screen.
void UIMenuButton::ShowLook() {
  ShowIfSet(m_containerLocked, IsLocked());
  ShowIfSet(m_containerOff, !m_isSelected && !IsLocked());
  for (const auto& part : {m_containerOn, m_screenContainer, m_rightHUD, m_leftHUD}) {
    ShowIfSet(part, m_isSelected && !IsLocked());
  }
}

void UIMenuButtons::InstallBindings(Container& container) {
  container.BindInstance(*this);
  // The list is filled while bindings are installed, so it is ready when the home tab selects
  // itself in OnStart.
  for (UIMenuButton* tab : node().FindAllInChildren<UIMenuButton>(Search::All)) m_buttons.emplace_back(tab);
}

void UIMenuButtons::OnCreated() {
  lifetime() += app().signalBus().Subscribe<OnScreenAfterHideSignal>(
      [this](const ScreenSignal& signal) { GoHomeIfClosed(signal.screen); });
  lifetime() += app().signalBus().Subscribe<PressMenuTabSignal>([this](const PressMenuTabSignal& signal) {
    // The request goes through the button's click, so it meets the same locks as a tap.
    if (Button* button = GetMenuButton(signal.tab)) button->Click();
  });
}

// Only the screen of the last selected tab counts; any other screen that closes leaves the
// selection alone.
void UIMenuButtons::GoHomeIfClosed(const UIScreen& screen) {
  const UIMenuButton* tab = GetUiMenuButton(m_lastScreenSelected);
  if (tab && tab->tabScreen() && tab->tabScreen()->is(screen)) SetSelectedButton(MenuTab::HOME);
}

void UIMenuButtons::SetSelectedButton(MenuTab screen) {
  // Must be stored before the loop: SetSelected hides the previous tab's screen, and
  // GoHomeIfClosed would otherwise still match that screen and jump home in the middle of the
  // switch.
  m_lastScreenSelected = screen;
  for (const Handle<UIMenuButton>& tab : m_buttons) tab->SetSelected(tab->ScreenType() == screen);
  const UIMenuButton* selected = GetUiMenuButton(screen);
  // If no button exists for the tab, the state passed is false and the ambience is left as it is.
  SetEnvironmentSoundState(screen, selected && selected->IsSelected());
  m_worldContainer->SetActive(screen == MenuTab::HOME);
}

void UIMenuButtons::SetEnvironmentSoundState(MenuTab screen, bool isSelected) {
  if (screen != MenuTab::HOME) {
    // Playing at home also depends on sound effects not being muted and on the content not being a
    // mini event.
    if (isSelected) m_audioManager->PauseEnvironmentSound();
  } else if (!m_audioManager->SFXMute() && !IsMiniEvent(m_content.get())) {
    m_audioManager->PlayEnvironmentSound();
  }
}

bool UIMenuButtons::IsButtonLocked(MenuTab screen) const {
  const UIMenuButton* tab = GetUiMenuButton(screen);
  return tab && tab->IsLocked();
}

std::string UIMenuButtons::LockedText(MenuTab screen) const {
  const UIMenuButton* tab = GetUiMenuButton(screen);
  return tab ? tab->LockedText() : std::string();
}

UIMenuButton* UIMenuButtons::GetUiMenuButton(MenuTab screen) const {
  const auto found = std::ranges::find(m_buttons, screen, [](const auto& tab) { return tab->ScreenType(); });
  return found != m_buttons.end() ? found->get() : nullptr;
}

Button* UIMenuButtons::GetMenuButton(MenuTab screen) const {
  const UIMenuButton* tab = GetUiMenuButton(screen);
  return tab ? &tab->button() : nullptr;
}

}  // namespace qf::game
