#pragma once

#include <vector>

#include "game/hud/tabs.h"

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class AudioManager;
class I18N;
class SettingsManager;
class UIMenuButtons;

/// One tab of the bottom menu, on the node of its `Button`.
class UIMenuButton final : public Component {
 public:
  using Screen = MenuTab;

  static constexpr const char* TOP_STRIP_COLOR = "#F065FA";
  static constexpr const char* BOTTOM_STRIP_COLOR = "#992AEA";
  static constexpr std::string_view MIN_STAGE_KEY = "bottom_hud_{0}_min_stage";

  void Describe(Fields& f) override;

  [[nodiscard]] MenuTab ScreenType() const { return m_screen; }
  [[nodiscard]] Button& button() const;
  /// None for home, and where no feature has bound one.
  [[nodiscard]] const TabScreen* tabScreen() const;
  [[nodiscard]] bool IsLocked() const { return m_isLocked || m_forceLock; }
  [[nodiscard]] bool IsSelected() const { return m_isSelected; }
  /// The stage, counted from 1, at which the main game opens the tab.
  [[nodiscard]] int OpeningStage() const;
  /// Why a tap on the locked tab does nothing, and when it opens.
  [[nodiscard]] std::string LockedText() const;

  /// Selecting shows its screen in place of the other tabs', even when it is locked. Deselecting only changes looks.
  void SetSelected(bool selected);
  /// Whatever the stage.
  void ForceLock();

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  [[nodiscard]] bool IsLockedByStage() const;
  void OnMenuButtonClick();
  void OpenLeaderboard();
  void Toggle();
  void Refuse();
  void Say(std::string_view keyPattern);
  void ShowLook();

  MenuTab m_screen = MenuTab::HOME;
  Handle<Node> m_containerOff;
  Handle<Node> m_containerOn;
  Handle<Node> m_containerLocked;
  Handle<Node> m_alert;
  /// These three are shown while the tab is selected.
  Handle<Node> m_screenContainer;
  Handle<Node> m_rightHUD;
  Handle<Node> m_leftHUD;
  bool m_forceLock = false;

  Injected<UIMenuButtons> m_menu{this};
  Injected<cranwork::Content> m_content{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<I18N> m_i18n{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<ILeaderboardAccess> m_leaderboard{this};

  bool m_isLocked = false;
  bool m_isSelected = false;
};

/// The row of tabs and its selection. It binds itself in the container of "Game".
class UIMenuButtons final : public Installer {
 public:
  void Describe(Fields& f) override { f("m_worldContainer", m_worldContainer); }
  void InstallBindings(Container& container) override;

  /// Only taps respect a lock: ask `IsButtonLocked` first, or click the tab's button. The town is switched off
  /// unless the tab is home.
  void SetSelectedButton(MenuTab screen);
  [[nodiscard]] MenuTab LastScreenSelected() const { return m_lastScreenSelected; }
  [[nodiscard]] bool IsButtonLocked(MenuTab screen) const;
  /// Empty for a tab that is not there.
  [[nodiscard]] std::string LockedText(MenuTab screen) const;
  /// The town's ambience plays at home, and pauses behind any other tab.
  void SetEnvironmentSoundState(MenuTab screen, bool isSelected);

  [[nodiscard]] std::span<const Handle<UIMenuButton>> buttons() const { return m_buttons; }
  [[nodiscard]] UIMenuButton* GetUiMenuButton(MenuTab screen) const;
  [[nodiscard]] Button* GetMenuButton(MenuTab screen) const;
  [[nodiscard]] Button* HomeButton() const { return GetMenuButton(MenuTab::HOME); }
  [[nodiscard]] Button* CharactersButton() const { return GetMenuButton(MenuTab::CHARACTERS); }
  [[nodiscard]] Button* GeneratorButton() const { return GetMenuButton(MenuTab::GENERATORS); }
  [[nodiscard]] Button* MementosButton() const { return GetMenuButton(MenuTab::MEMENTOS); }
  [[nodiscard]] Button* ShopButton() const { return GetMenuButton(MenuTab::STORE); }
  [[nodiscard]] Button* LeaderboardButton() const { return GetMenuButton(MenuTab::LEADERBOARD); }

 private:
  void OnCreated() override;
  void GoHomeIfClosed(const UIScreen& screen);

  Handle<Node> m_worldContainer;
  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::Content> m_content{this};

  std::vector<Handle<UIMenuButton>> m_buttons;
  MenuTab m_lastScreenSelected = MenuTab::HOME;
};

}  // namespace qf::game
