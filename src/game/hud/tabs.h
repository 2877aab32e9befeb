#pragma once

#include <functional>

#include "base/fields.h"
#include "game/ui/screens/screen_manager.h"

// How a feature puts its screen behind a tab of the bottom menu. A tab without a screen is not shown.
namespace qf::game {

enum class MenuTab { HOME, CHARACTERS, GENERATORS, MEMENTOS, STORE, LEADERBOARD };

constexpr auto EnumNames(MenuTab) {
  using enum MenuTab;
  return std::to_array<EnumName<MenuTab>>({{"HOME", HOME},
                                           {"CHARACTERS", CHARACTERS},
                                           {"GENERATORS", GENERATORS},
                                           {"MEMENTOS", MEMENTOS},
                                           {"STORE", STORE},
                                           {"LEADERBOARD", LEADERBOARD}});
}

struct TabScreen {
  void (*show)(ScreenManager&);
  void (*hide)(ScreenManager&);
  bool (*is)(const UIScreen&);
  /// Asked every frame, if set: whether the tab wears an exclamation mark.
  std::function<bool()> wantsAttention;
};

/// For a feature's installer. The screen's template stands on "hud/tab_screen". When the screen closes by itself,
/// the menu goes home.
///
///     BindTabScreen<UIStoreScreen>(container, MenuTab::STORE);
template <class Screen>
void BindTabScreen(Container& container, MenuTab tab, std::function<bool()> wantsAttention = nullptr) {
  const TabScreen screen{.show =
                             [](ScreenManager& screens) {
                               if constexpr (requires { typename Screen::Controller; }) {
                                 screens.Open<Screen>(typename Screen::Data{});
                               } else {
                                 screens.Open<Screen>();
                               }
                             },
                         .hide = [](ScreenManager& screens) { screens.Hide<Screen>(); },
                         .is = [](const UIScreen& other) { return dynamic_cast<const Screen*>(&other) != nullptr; },
                         .wantsAttention = std::move(wantsAttention)};
  container.BindFrom<TabScreen>([screen](Container&) { return std::make_shared<TabScreen>(screen); },
                                std::string(NameOf(tab)));
}

/// Whether a feature has put a screen behind the tab, which is shown only then.
[[nodiscard]] inline bool HasTabScreen(Container& container, MenuTab tab) {
  return container.TryResolve<TabScreen>(NameOf(tab)) != nullptr;
}

/// Sent by the upgrade screens that take the player to a tab; `UIMenuButtons` taps the tab, so a locked one refuses.
struct PressMenuTabSignal {
  MenuTab tab = MenuTab::HOME;
};

/// Bound by the leaderboards, for their tab. It is all about the running live event's current edition.
class ILeaderboardAccess {
 public:
  virtual ~ILeaderboardAccess() = default;

  [[nodiscard]] virtual bool IsLeaderboardVisible() const = 0;
  [[nodiscard]] virtual bool CurrentEditionHasLeaderboard() const = 0;
  [[nodiscard]] virtual bool IsLeaderboardEnabled() const = 0;
  [[nodiscard]] virtual bool IsToInitializeLeaderboard() const = 0;
  virtual void TryInitializeCurrentLeaderboard(Action onSuccess, Action onError) = 0;
};

}  // namespace qf::game
