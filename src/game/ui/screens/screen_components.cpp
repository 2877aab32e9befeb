/*
 * Holds three small components that serve the UIScreen around them: one shuts off input, one
 * follows the screen's sorting order, and one hides the screen on a click. The last two look the
 * screen up among their parents and do nothing if there is none.
 */
#include "game/ui/screens/screen_components.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "game/ui/screens/screen_signals.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {

void UIScreenBlocker::OnCreated() {
  constexpr int kAboveAllScreens = 32767;
  if (auto* canvas = node().Get<Canvas>()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kAboveAllScreens);
  }
}

void UIScreenBlocker::SetActive(bool blocking) {
  // The flags are inverted: blocking makes the group deaf to input, and false gives the input
  // back.
  auto& group = node().GetOrAdd<CanvasGroup>();
  group.SetInteractable(!blocking);
  group.SetBlocksRaycasts(!blocking);
}

void UIScreenAutoOrder::OnStart() {
  const UIScreen* screen = node().FindInParents<UIScreen>();
  if (!screen) return;
  UpdateSortingOrder(*screen);
  lifetime() +=
      app().signalBus().Subscribe<OnScreenAfterShowSignal>([this, type = &typeid(*screen)](const ScreenSignal& shown) {
        // Compares the exact class, so a screen derived from this one does not match.
        if (typeid(shown.screen) == *type) UpdateSortingOrder(shown.screen);
      });
}

void UIScreenAutoOrder::UpdateSortingOrder(const UIScreen& screen) {
  if (auto* canvas = node().Get<Canvas>()) canvas->SetOverrideSorting(true);
  for (Component* component : node().components()) {
    if (auto* sorted = dynamic_cast<Sorted*>(component)) {
      sorted->SetSortingLayer(screen.canvas().sortingLayer());
      // ScreenManager places screens 10 apart, so with the screen at 21 and m_order 3 this gives
      // 24, still below the next at 31.
      sorted->SetSortingOrder(screen.canvas().sortingOrder() + m_order);
    }
  }
}

void UIScreenCloseButton::OnCreated() {
  OnOwnClick(*this, [this] {
    if (auto* screen = node().FindInParents<UIScreen>()) screen->Hide();
  });
}

}  // namespace qf::game
