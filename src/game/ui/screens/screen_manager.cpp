#include "game/ui/screens/screen_manager.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/template.h"
#include "engine/ui/input.h"
#include "game/ui/screens/screen_database.h"
#include "game/ui/screens/screen_signals.h"

namespace qf::game {

void ScreenManager::Initialize() {
  m_lifetime += m_signalBus->Subscribe<OnScreenBeforeShowSignal>([this](const ScreenSignal& s) { Stack(s.screen); });
  m_lifetime += m_signalBus->Subscribe<OnScreenAfterHideSignal>([this](const ScreenSignal& s) { Unstack(s.screen); });
  for (const std::string& path : m_uiScreenDatabase->GetScreensInstantiatedOnStart()) LoadScreen(path);
  m_isInitialized = true;
}

void ScreenManager::Tick() {
  if (!app().input().backPressed() || !m_allowHideUsingEscape) return;
  if (UIScreen* top = GetLastScreen(); top && top->AllowHideUsingEscape()) top->Hide();
}

bool ScreenManager::IsShown(const UIScreen& screen) const {
  return std::ranges::find(m_screensStack, &screen, &Handle<UIScreen>::get) != m_screensStack.end();
}

UIScreen* ScreenManager::GetLastScreen() const { return AnyScreenShown() ? m_screensStack.back().get() : nullptr; }

UIScreen* ScreenManager::GetPreviousShownScreen(const UIScreen& screen) const {
  const auto found = std::ranges::find(m_screensStack, &screen, &Handle<UIScreen>::get);
  return found == m_screensStack.begin() || found == m_screensStack.end() ? nullptr : std::prev(found)->get();
}

void ScreenManager::HideAllScreens() {
  // A screen's hooks may show or hide others, so the count is taken first and the stack read anew each time.
  for (int left = ScreenStackCount(); left > 0 && AnyScreenShown(); --left) {
    const Handle<UIScreen> screen = m_screensStack.front();
    m_screensStack.erase(m_screensStack.begin());
    if (!screen) {
      LogWarning("Couldn't execute HideAllScreens, screen not found!");
      continue;
    }
    ForgetIfSpent(*screen);
    screen->Hide();
  }
}

UIScreen* ScreenManager::FindOrLoad(const std::type_info& type) {
  if (!m_screensDictionary[type]) LoadScreen(m_uiScreenDatabase->GetScreenPath(TypeName(type)));
  return m_screensDictionary[type].get();
}

void ScreenManager::LoadScreen(const std::string& path) {
  Node* node = nullptr;
  try {
    node = &Template::Named(app(), path)->InstantiateInactive(*m_screensCanvas);
    UIScreen& screen = *Handle<UIScreen>(node->Get<UIScreen>());
    node->SetName(TypeName(typeid(screen)));
    screen.Init();
    // Asked for before the scene was initialised, a screen that is made at the start exists already.
    if (m_screensDictionary[typeid(screen)]) return node->Destroy();
    m_screensDictionary[typeid(screen)] = screen;
  } catch (const std::exception& error) {
    // The catch names the screen, which the exception does not, and takes the half-made node away.
    LogError("Initialization error on {0}. {1}: {2}", node ? node->name() : path, TypeName(typeid(error)),
             error.what());
    if (node) node->Destroy();
  }
}

void ScreenManager::Stack(UIScreen& screen) {
  std::erase(m_screensStack, Handle<UIScreen>(screen));
  m_screensStack.emplace_back(screen);
  screen.UpdateSortingOrder(m_currentOrder);
  // Orders repeat once a screen below the top has been hidden; the hierarchy then decides.
  screen.node().SetAsLastSibling();
  m_currentOrder += SORTING_ORDER_INCREASE;
}

void ScreenManager::Unstack(UIScreen& screen) {
  std::erase(m_screensStack, Handle<UIScreen>(screen));
  ForgetIfSpent(screen);
  m_currentOrder = std::max(1, m_currentOrder - SORTING_ORDER_INCREASE);
}

void ScreenManager::ForgetIfSpent(UIScreen& screen) {
  Handle<UIScreen>& cached = m_screensDictionary[typeid(screen)];
  if (screen.DestroyAfterHide() && cached.get() == &screen) cached = nullptr;
}

}  // namespace qf::game
