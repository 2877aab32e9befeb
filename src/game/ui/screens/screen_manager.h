#pragma once

#include <algorithm>
#include <map>
#include <span>
#include <typeindex>

#include "engine/inject/container.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class UIScreenDatabase;

/// Makes each screen of the scene on first request, stacks those that are shown, and hides the top one on the back key.
///
///     m_screens->Open<GenericScreen>({.title = "shop.failed.title", .description = "shop.failed.description"});
class ScreenManager final : public Injectable, public IInitializable, public ITickable, public IDisposable {
 public:
  static constexpr int SORTING_ORDER_INCREASE = 10;

  using Injectable::Injectable;

  void Initialize() override;
  void Tick() override;
  void Dispose() override { m_lifetime.End(); }
  [[nodiscard]] bool IsInitialized() const { return m_isInitialized; }

  /// Makes the screen's controller from the data, and shows the screen with it.
  template <class T>
  T& Open(typename T::Data data, ScreenCallbacks callbacks = {}) {
    T& screen = GetScreen<T>();
    screen.Show(container().Make<typename T::Controller>(std::move(data)), std::move(callbacks));
    return screen;
  }

  /// For a screen without a controller.
  template <class T>
  requires(!requires { typename T::Controller; }) T& Open(ScreenCallbacks callbacks = {}) {
    T& screen = GetScreen<T>();
    screen.Show(std::move(callbacks));
    return screen;
  }

  /// Hides the screen if it is shown, without ever making it.
  template <class T>
  void Hide() {
    if (IsShown<T>()) GetScreen<T>().Hide();
  }

  /// Throws when the screen cannot be made; the cause has been logged.
  template <class T>
  [[nodiscard]] T& GetScreen() {
    return *Handle<T>(TryGetScreen<T>());
  }

  template <class T>
  [[nodiscard]] T* TryGetScreen() {
    return static_cast<T*>(FindOrLoad(typeid(T)));
  }

  /// Whether a screen of this class, or of one derived from it, is on the stack.
  template <class T>
  [[nodiscard]] bool IsShown() const {
    return std::ranges::any_of(m_screensStack, [](const auto& screen) { return dynamic_cast<T*>(screen.get()); });
  }
  [[nodiscard]] bool IsShown(const UIScreen& screen) const;
  [[nodiscard]] bool AnyScreenShown() const { return !m_screensStack.empty(); }
  [[nodiscard]] int ScreenStackCount() const { return static_cast<int>(m_screensStack.size()); }
  /// Bottom first.
  [[nodiscard]] std::span<const Handle<UIScreen>> stack() const { return m_screensStack; }
  [[nodiscard]] UIScreen* GetLastScreen() const;
  [[nodiscard]] UIScreen* GetPreviousShownScreen(const UIScreen& screen) const;

  /// Bottom first. The stack is empty at once, while the animations still run.
  void HideAllScreens();

  [[nodiscard]] bool AllowHideUsingEscape() const { return m_allowHideUsingEscape; }
  void SetAllowHideUsingEscape(bool allow) { m_allowHideUsingEscape = allow; }

 private:
  [[nodiscard]] UIScreen* FindOrLoad(const std::type_info& type);
  void LoadScreen(const std::string& path);
  void Stack(UIScreen& screen);
  void Unstack(UIScreen& screen);
  void ForgetIfSpent(UIScreen& screen);

  int m_currentOrder = 1;
  std::vector<Handle<UIScreen>> m_screensStack;
  std::map<std::type_index, Handle<UIScreen>> m_screensDictionary;
  bool m_allowHideUsingEscape = true;
  bool m_isInitialized = false;
  Injected<SignalBus> m_signalBus{this};
  Injected<UIScreenDatabase> m_uiScreenDatabase{this};
  Injected<Node> m_screensCanvas{this, "canvasRoot"};
  Lifetime m_lifetime;
};

}  // namespace qf::game
