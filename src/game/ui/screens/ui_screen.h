#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace qf {
class Animator;
class Button;
class Canvas;
class Image;
class SignalBus;
class Text;
}  // namespace qf

namespace qf::game {

class UIScreenBlocker;

using Action = std::function<void()>;

/// Each waits for the next show or hide that completes, together with those of earlier calls.
struct ScreenCallbacks {
  Action onAfterShow;
  Action onAfterHide;
};

/// A panel over the game, made once by the `ScreenManager` and shown any number of times. A screen that is told
/// nothing derives from this, and any other from `UIScreenWith`. See "How to add a screen" in docs/game.md.
class UIScreen : public Component {
 public:
  void Describe(Fields& f) override;

  /// The manager's call, before anything else of the screen has run.
  void Init();

  /// Only refreshes a screen that is shown, even one that is on its way out.
  void Show(ScreenCallbacks callbacks = {});
  void Refresh();
  void Hide() { StartHide(true); }
  void HideImmediate() { StartHide(false); }

  /// Includes the time of both animations.
  [[nodiscard]] bool IsShown() const { return node().activeSelf(); }
  [[nodiscard]] bool isHiding() const { return IsShown() && m_hiding; }
  [[nodiscard]] bool isAnimating() const { return !m_animation.isDone(); }

  [[nodiscard]] Canvas& canvas() const;
  void UpdateSortingOrder(int order);
  /// Lifts it over story scenes and tutorials, from now on.
  void KeepAlwaysOnTop();
  void SetBlockScreen(bool blocked);

  [[nodiscard]] bool DestroyAfterHide() const { return m_destroyAfterHide; }
  [[nodiscard]] bool DisableWorldCamera() const { return m_disableWorldCamera; }
  [[nodiscard]] bool InstantiateOnGameStart() const { return m_instantiateOnGameInit; }
  [[nodiscard]] virtual bool AllowHideUsingEscape() const { return m_allowHideUsingEscape; }

 protected:
  /// Once. Like the hooks of the first show, it runs before the `OnCreated` of the screen's components.
  virtual void OnInit() {}
  /// Fills the widgets: before `OnBeforeShow` and before `OnRefresh`, so that what is seen is never out of date.
  virtual void Populate() {}
  virtual void OnBeforeShow() {}
  virtual void OnAfterShow() {}
  virtual void OnRefresh() {}
  virtual void OnBeforeHide() {}
  virtual void OnAfterHide() {}

  /// For `OnInit`.
  void OnClick(const Handle<Button>& button, Action action);
  /// Ends as the screen starts to hide.
  [[nodiscard]] Lifetime& whileShown() { return m_whileShown; }
  /// For a screen that answers the back key itself. Not the press that opened it, nor one while it hides.
  [[nodiscard]] bool backPressed() const;
  /// Keeps an object alive while the callback that replaced it may still be using it.
  void ReleaseAtEndOfFrame(std::shared_ptr<const void> object);

 private:
  void StartHide(bool animated);
  void FinishShow();
  void FinishHide();
  Routine Animate(std::string_view trigger, void (UIScreen::*finish)());

  bool m_destroyAfterHide = false;
  bool m_disableWorldCamera = false;
  bool m_instantiateOnGameInit = false;
  bool m_allowHideUsingEscape = true;

  Handle<UIScreenBlocker> m_screenBlocker;
  Handle<Animator> m_animator;
  Injected<SignalBus> m_signalBus{this};
  std::vector<Action> m_afterShow;
  std::vector<Action> m_afterHide;
  RoutineHandle m_animation;
  std::int64_t m_frameShown = 0;
  bool m_hiding = false;
  Lifetime m_whileShown;
};

/// The base of a controller that needs services to turn its data into what is shown.
template <class DataType>
class ScreenController : public Injectable {
 public:
  using Data = DataType;

  ScreenController(Container& container, Data data) : Injectable(container), m_data(std::move(data)) {}

  [[nodiscard]] const Data& data() const { return m_data; }

 private:
  Data m_data;
};

namespace detail {
template <class Controller>
struct DataOf {
  using Type = Controller;
};

template <class Controller>
requires requires { typename Controller::Data; }
struct DataOf<Controller> {
  using Type = typename Controller::Data;
};
}  // namespace detail

/// A screen that is shown with a controller: a `ScreenController`, or just the data where that is all it would hold.
template <class ControllerType>
class UIScreenWith : public UIScreen {
 public:
  using Controller = ControllerType;
  using Data = typename detail::DataOf<Controller>::Type;

  void Show(std::shared_ptr<Controller> controller, ScreenCallbacks callbacks = {}) {
    ReleaseAtEndOfFrame(std::exchange(m_controller, std::move(controller)));
    UIScreen::Show(std::move(callbacks));
  }

 protected:
  // Those of the last `Show`, so not for `OnInit` itself.
  [[nodiscard]] Controller& controller() const { return *m_controller; }
  [[nodiscard]] const Data& data() const {
    if constexpr (std::same_as<Data, Controller>) {
      return *m_controller;
    } else {
      return m_controller->data();
    }
  }

 private:
  std::shared_ptr<Controller> m_controller;
};

/// Marks the tabs' screens and the settings: the back key that closes one must not also offer to quit.
class IMenuScreen {
 protected:
  ~IMenuScreen() = default;
};

/// Runs an action that may be empty.
inline void CallIfSet(const Action& action) {
  if (action) action();
}

}  // namespace qf::game
