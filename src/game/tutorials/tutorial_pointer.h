#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
class Canvas;
class CanvasGroup;
class ScrollView;
}  // namespace qf

namespace qf::game {

class OverTheTown;
class ScreenManager;

/// Shows one step of a tutorial: it darkens the screen, lets only one button be tapped, lifts that button (and the
/// panel around it, which stays untappable) above the darkening, and points a hand at it. It also shows the lighter
/// idle hint, which neither darkens nor blocks. There is one in the scene "Game", and it binds itself there.
class TutorialPointer final : public Installer {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view kTutorialLayer = "UI/Tutorial";
  /// The one under the story's.
  static constexpr std::string_view kUnderStoryLayer = "HeroMoment";
  static constexpr std::string_view kSoftLayer = "UI/Default";
  static constexpr int SOFT_POINTER_SORTING_ORDER = 0;
  static constexpr int OVERLAY_SORTING_ORDER = 100;
  static constexpr int CONTAINER_SORTING_ORDER = 200;
  static constexpr int BLOCK_SORTING_ORDER = 300;
  static constexpr int BUTTON_SORTING_ORDER = 400;
  static constexpr int POINTER_SORTING_ORDER = 500;

  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override { container.BindInstance(*this); }

  /// Shows a step on the button and calls `clickCallback` once the player has tapped it, after the button's own
  /// listeners. A step asked for while another is shown waits for its turn. A button that stays untappable for a
  /// second, a celebration's time aside, ends the step without a tap: `onUnusable` is called in place of
  /// `clickCallback`, so that a lesson never holds the screen for good.
  void SetObjButton(Button& button, Action clickCallback, Node* container = nullptr, bool isLeft = true,
                    ScrollView* scrollRect = nullptr, Action onUnusable = nullptr);
  /// Points at the button without darkening or blocking; a tap on it calls `clickCallback`.
  void SetSoftTutorial(Button& button, Action clickCallback, bool isLeft = true);
  void ClearCallback() { m_clickCallback = nullptr; }
  /// Ends the current step as if its button had been tapped, and lets taps through at once. Waiting steps are dropped.
  void CleanUpAndDispose();

  /// A step is shown and not yet tapped.
  [[nodiscard]] bool isRunning() const { return m_isRunning; }
  /// The button of the step that is shown, if any.
  [[nodiscard]] Button* target() const { return m_isRunning ? m_button.get() : nullptr; }
  [[nodiscard]] bool isBlocking() const;
  /// A screen came up over the shown step after it began, as one that the makers' panel opens: the step waits under
  /// it, and neither darkens nor blocks, until it is gone.
  [[nodiscard]] bool isCovered() const { return m_height == Height::Down; }

 private:
  /// What a lifted node had before, so that the tap gives it back.
  struct Lift {
    Handle<Canvas> canvas;
    bool addedCanvas = false;
    bool overrideSorting = false;
    std::optional<int> layer;
    std::optional<int> order;
    /// Its order while lifted.
    int liftedOrder = 0;
  };

  struct Step {
    Handle<Button> button;
    Action clickCallback;
    Handle<Node> container;
    bool isLeft = true;
    Handle<ScrollView> scrollRect;
    Action onUnusable;
  };

  void OnCreated() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  void Show(Step step);
  void OnButtonClick();
  /// Gives back what the step changed. Returns the step's callback, which the caller runs last.
  Action EndStep();
  void ShowNextOrUnblock();
  void OnSoftButtonClick();
  void PlaceHand();
  [[nodiscard]] bool IsUsable(const Button& button) const;
  Subscription Listen(Button& button, Action onTap) const;

  /// Where a lifted node is drawn: above the lesson's overlay; while a scene is shown, under the scene, which is read
  /// first; or, while a screen that the step does not point into lies over it, where it was, under that screen.
  enum class Height { Lifted, UnderStory, Down };

  static Lift Raise(Node& node, int order, Height height);
  static void Place(const Lift& lift, Height height);
  /// Its sorting as it was before the lift.
  static void Restore(const Lift& lift);
  static void Lower(Lift& lift);
  /// What lies over the step's button where it would be without the lift: the screen, or else the topmost canvas,
  /// of the first thing under the lifted nodes that is drawn among the screens and is no part of the button's own
  /// surroundings. The fader between views is looked through. None when nothing does.
  [[nodiscard]] const Node* FindCover() const;

  Handle<Node> m_tutorialOverlay;
  Handle<Node> m_tutorialBlock;
  Handle<Node> m_tutorialPointerContainer;
  Handle<Canvas> m_tutorialPointer;
  Injected<ScreenManager> m_screenManager{this};
  Injected<OverTheTown> m_overTheTown{this};

  Handle<Button> m_button;
  Action m_clickCallback;
  Action m_onUnusable;
  Subscription m_buttonListener;
  Lift m_buttonLift;
  Handle<Node> m_container;
  Lift m_containerLift;
  Handle<ScrollView> m_scrollRect;
  bool m_scrollWasEnabled = false;
  bool m_isLeft = true;
  bool m_isRunning = false;
  Height m_height = Height::Lifted;
  /// What already lay over the button when the step began, and so belongs to the lesson's way there.
  Handle<const Node> m_coverAtStart;
  /// Frames for which the step's button has not been tappable.
  int m_unusableFrames = 0;
  std::deque<Step> m_waitingSteps;
  /// Counts steps, so that a late unblocking knows whether another has begun since.
  int m_stepNumber = 0;

  Handle<Button> m_softButton;
  Action m_softClickCallback;
  Subscription m_softListener;

  Handle<CanvasGroup> m_canvasGroup;
};

}  // namespace qf::game
