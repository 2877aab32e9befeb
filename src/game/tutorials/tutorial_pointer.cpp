#include "game/tutorials/tutorial_pointer.h"

#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/sorting.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/services/routiner.h"
#include "game/ui/over_the_town.h"
#include "game/ui/overlay_controller.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/screens/ui_screen.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

/// Taps are let through this many frames after a step, unless the next one has begun by then.
constexpr int kUnblockDelayFrames = 3;
/// A button may be hidden for a moment, as its panel redraws or pops in; one that stays untappable for a second ends
/// its step.
constexpr int kUnusableFramesAllowed = 60;

void SetSorting(Sorted& sorted, std::string_view layer, int order) {
  if (auto* canvas = dynamic_cast<Canvas*>(&sorted)) canvas->SetOverrideSorting(true);
  sorted.SetSortingLayer(layer);
  sorted.SetSortingOrder(order);
}

/// Whether the player can see the button where the hand would point: shown, and within the view of each list that
/// holds it; for an idle hint, which lifts nothing, also the first thing that a finger would meet there.
bool InSight(const Button& button, Renderer& renderer, bool mustBeOnTop) {
  if (!button.node().isActive()) return false;
  const Vec2 centre = ScreenRect(button.node()).center();
  for (const Node* above = button.node().parent(); above; above = above->parent()) {
    const auto* list = above->Get<ScrollView>();
    if (list && !ScreenRect(list->viewport()).Contains(centre)) return false;
  }
  if (!mustBeOnTop) return true;
  const Graphic* top = renderer.Raycast(centre);
  return top && top->node().IsWithin(button.node());
}

}  // namespace

void TutorialPointer::Describe(Fields& f) {
  f("m_tutorialOverlay", m_tutorialOverlay);
  f("m_tutorialBlock", m_tutorialBlock);
  f("m_tutorialPointerContainer", m_tutorialPointerContainer);
  f("m_tutorialPointer", m_tutorialPointer);
}

void TutorialPointer::OnCreated() {
  const auto lift = [](Handle<Node>& object, int order) {
    if (!object) return;
    if (auto* canvas = object->Get<Canvas>()) SetSorting(*canvas, kTutorialLayer, order);
    object->SetActive(false);
  };
  lift(m_tutorialOverlay, OVERLAY_SORTING_ORDER);
  lift(m_tutorialBlock, BLOCK_SORTING_ORDER);
  if (m_tutorialPointer) SetSorting(*m_tutorialPointer, kTutorialLayer, POINTER_SORTING_ORDER);
  if (m_tutorialPointerContainer) m_tutorialPointerContainer->SetActive(false);
  m_canvasGroup = &node().GetOrAdd<CanvasGroup>();
}

void TutorialPointer::OnDestroyed() {
  if (m_isRunning) EndStep();
}

bool TutorialPointer::isBlocking() const { return m_tutorialBlock && m_tutorialBlock->activeSelf(); }

void TutorialPointer::SetObjButton(Button& button, Action clickCallback, Node* container, bool isLeft,
                                   ScrollView* scrollRect, Action onUnusable) {
  Step step{&button, std::move(clickCallback), container, isLeft, scrollRect, std::move(onUnusable)};
  if (m_isRunning) {
    m_waitingSteps.push_back(std::move(step));
    return;
  }
  Show(std::move(step));
}

void TutorialPointer::Show(Step step) {
  if (!step.button) {
    Action unusable = step.onUnusable ? std::move(step.onUnusable) : std::move(step.clickCallback);
    if (unusable) unusable();
    return;
  }
  ++m_stepNumber;
  m_button = step.button;
  m_clickCallback = std::move(step.clickCallback);
  m_onUnusable = std::move(step.onUnusable);
  // A panel that is the button itself is lifted as the button.
  m_container = step.container.get() == &m_button->node() ? nullptr : step.container.get();
  m_isLeft = step.isLeft;
  m_scrollRect = step.scrollRect;
  m_isRunning = true;
  m_unusableFrames = 0;
  m_buttonListener = Listen(*m_button, [this] { OnButtonClick(); });

  if (m_tutorialBlock) m_tutorialBlock->SetActive(true);
  if (m_screenManager) m_screenManager->SetAllowHideUsingEscape(false);

  m_buttonLift = Raise(m_button->node(), BUTTON_SORTING_ORDER, m_height);
  if (m_container) m_containerLift = Raise(*m_container, CONTAINER_SORTING_ORDER, m_height);
  if (m_scrollRect) {
    m_scrollWasEnabled = m_scrollRect->enabled();
    m_scrollRect->SetEnabled(false);
  }
  if (m_tutorialOverlay) m_tutorialOverlay->SetActive(true);
  if (m_tutorialPointer) SetSorting(*m_tutorialPointer, kTutorialLayer, POINTER_SORTING_ORDER);
  if (m_tutorialPointerContainer) m_tutorialPointerContainer->SetActive(true);
  PlaceHand();
  m_coverAtStart = FindCover();
}

Subscription TutorialPointer::Listen(Button& button, Action onTap) const {
  // A panel that redraws sets its button's listeners anew; followers stay.
  if (auto* multiColor = button.node().Get<MultiColorButton>()) return multiColor->AddFollower(std::move(onTap));
  return button.onClick().Subscribe(std::move(onTap));
}

bool TutorialPointer::IsUsable(const Button& button) const {
  if (!button.node().isActive() || !button.enabled() || !button.interactable()) return false;
  const auto* multiColor = button.node().Get<MultiColorButton>();
  return !multiColor || multiColor->isEnabled();
}

TutorialPointer::Lift TutorialPointer::Raise(Node& node, int order, Height height) {
  Lift lift{.liftedOrder = order};
  if (auto* own = node.Get<Canvas>()) {
    lift.canvas = own;
    lift.overrideSorting = own->overrideSorting();
    lift.layer = own->ownLayer();
    lift.order = own->ownOrder();
  } else {
    lift.canvas = &node.Add<Canvas>();
    lift.addedCanvas = true;
  }
  Place(lift, height);
  return lift;
}

void TutorialPointer::Place(const Lift& lift, Height height) {
  Canvas* canvas = lift.canvas.get();
  if (!canvas) return;
  if (height == Height::Down) return Restore(lift);
  SetSorting(*canvas, height == Height::UnderStory ? kUnderStoryLayer : kTutorialLayer, lift.liftedOrder);
}

void TutorialPointer::Restore(const Lift& lift) {
  Canvas* canvas = lift.canvas.get();
  if (!canvas) return;
  if (lift.addedCanvas) {
    canvas->SetOverrideSorting(false);
    canvas->SetSortingLayer("");
    return;
  }
  canvas->SetOverrideSorting(lift.overrideSorting);
  if (lift.layer) {
    canvas->SetSortingLayer(kSortingLayers[*lift.layer]);
  } else {
    canvas->SetSortingLayer("");
  }
  canvas->SetSortingOrder(lift.order.value_or(0));
}

void TutorialPointer::Lower(Lift& lift) {
  Restore(lift);
  // An added canvas goes at the end of the frame; until then it lifts nothing.
  if (Canvas* canvas = lift.canvas.get(); canvas && lift.addedCanvas) canvas->Destroy();
  lift = {};
}

const Node* TutorialPointer::FindCover() const {
  const Button* button = m_button.get();
  if (!button) return nullptr;
  // The canvas at the top of the button's own screen, or of the town or the HUD that it stands in.
  const Node* root = &button->node();
  for (const Node* above = root; above; above = above->parent()) {
    if (above->Get<Canvas>()) root = above;
  }
  const int screens = SortingLayerIndex(kDefaultScreenLayer);
  for (const Graphic* hit : app().renderer().RaycastAll(ScreenRect(button->node()).center())) {
    const Node& at = hit->node();
    const bool ours = at.IsWithin(button->node()) || (m_container && at.IsWithin(*m_container)) || at.IsWithin(node());
    // The fader covers a change of view and goes by itself: a step is lifted over it as over the rest, or else a tap
    // on the button as the fader lifts after a scene would go to the fader, and be lost.
    if (ours || at.FindInParents<OverlayController>()) continue;
    // The first thing under what the step lifted: the button's own surroundings, or what covers them.
    if (SortingLayerIndex(hit->sortingLayer()) < screens || at.IsWithin(*root)) return nullptr;
    if (const UIScreen* screen = at.FindInParents<UIScreen>()) return &screen->node();
    const Node* cover = &at;
    for (const Node* above = cover; above; above = above->parent()) {
      if (above->Get<Canvas>()) cover = above;
    }
    return cover;
  }
  return nullptr;
}

TutorialPointer::Action TutorialPointer::EndStep() {
  Lower(m_containerLift);
  Lower(m_buttonLift);
  if (ScrollView* scroll = m_scrollRect.get()) scroll->SetEnabled(m_scrollWasEnabled);
  m_isRunning = false;
  if (m_tutorialOverlay) m_tutorialOverlay->SetActive(false);
  if (m_tutorialPointerContainer && !m_softButton) m_tutorialPointerContainer->SetActive(false);
  m_buttonListener.Reset();
  m_button = nullptr;
  m_container = nullptr;
  m_scrollRect = nullptr;
  m_onUnusable = nullptr;
  return std::exchange(m_clickCallback, nullptr);
}

void TutorialPointer::OnButtonClick() {
  if (!m_isRunning) return;
  const Action callback = EndStep();
  if (callback) callback();
  ShowNextOrUnblock();
}

void TutorialPointer::ShowNextOrUnblock() {
  if (m_isRunning) return;
  if (!m_waitingSteps.empty()) {
    Step next = std::move(m_waitingSteps.front());
    m_waitingSteps.pop_front();
    Show(std::move(next));
    if (m_isRunning) return;
    return ShowNextOrUnblock();
  }
  const int step = m_stepNumber;
  StartRoutine([](TutorialPointer* self, int stepNumber) -> Routine {
    co_await Frames(kUnblockDelayFrames);
    if (self->m_isRunning || self->m_stepNumber != stepNumber) co_return;
    if (self->m_tutorialBlock) self->m_tutorialBlock->SetActive(false);
  }(this, step));
}

void TutorialPointer::CleanUpAndDispose() {
  m_waitingSteps.clear();
  if (m_isRunning) OnButtonClick();
  if (m_isRunning) return;
  if (m_tutorialBlock) m_tutorialBlock->SetActive(false);
}

void TutorialPointer::SetSoftTutorial(Button& button, Action clickCallback, bool isLeft) {
  m_softListener.Reset();
  m_softButton = &button;
  m_softClickCallback = std::move(clickCallback);
  if (!m_isRunning) m_isLeft = isLeft;
  if (m_tutorialPointer && !m_isRunning) SetSorting(*m_tutorialPointer, kSoftLayer, SOFT_POINTER_SORTING_ORDER);
  m_softListener = Listen(button, [this] { OnSoftButtonClick(); });
  if (m_tutorialPointerContainer) m_tutorialPointerContainer->SetActive(true);
}

void TutorialPointer::OnSoftButtonClick() {
  if (m_tutorialPointer) SetSorting(*m_tutorialPointer, kTutorialLayer, POINTER_SORTING_ORDER);
  if (m_tutorialPointerContainer && !m_isRunning) m_tutorialPointerContainer->SetActive(false);
  m_softListener.Reset();
  m_softButton = nullptr;
  if (const Action callback = std::exchange(m_softClickCallback, nullptr)) callback();
}

void TutorialPointer::OnFrame() {
  PlaceHand();
  if (m_canvasGroup) {
    const OverTheTown* overTheTown = m_overTheTown.get();
    const bool storyShown = overTheTown && overTheTown->StoryShown();
    // A celebration takes the whole screen for a moment, and what the hand points at may be hidden meanwhile.
    const bool celebrating = overTheTown && overTheTown->Celebrating();
    // A screen opened over the step, by the makers' panel say, is used as it stands; the step waits under it.
    const Node* cover = m_isRunning && !storyShown ? FindCover() : nullptr;
    const bool covered = cover && cover != m_coverAtStart.get();
    m_canvasGroup->SetAlpha(storyShown || celebrating || covered ? 0 : 1);
    // A scene is tapped through, and a celebration may wait for its tap, on a layer below this one: neither must wait
    // for ever on a step that it hides.
    m_canvasGroup->SetBlocksRaycasts(!storyShown && !celebrating && !covered);
    // What the step lifted, a screen say, would cover the scene that explains it.
    const Height height = storyShown ? Height::UnderStory : covered ? Height::Down : Height::Lifted;
    if (std::exchange(m_height, height) != height) {
      Place(m_buttonLift, height);
      Place(m_containerLift, height);
    }
  }
}

void TutorialPointer::OnLateFrame() {
  if (!m_isRunning) return;
  const Button* button = m_button.get();
  // A celebration may hide the button while it plays, as a new building's hides the building's automation.
  const OverTheTown* overTheTown = m_overTheTown.get();
  if (button && (IsUsable(*button) || (overTheTown && overTheTown->Celebrating()))) {
    m_unusableFrames = 0;
    return;
  }
  if (++m_unusableFrames <= kUnusableFramesAllowed) return;
  // The step can no longer be taken: end it, and the lesson with it, rather than block the screen.
  Action onUnusable = std::exchange(m_onUnusable, nullptr);
  Action click = EndStep();
  if (onUnusable) {
    onUnusable();
  } else if (click) {
    click();
  }
  ShowNextOrUnblock();
}

void TutorialPointer::PlaceHand() {
  Node* hand = m_tutorialPointerContainer.get();
  const Button* button = m_isRunning ? m_button.get() : m_softButton.get();
  if (!hand || !button || !hand->activeSelf() || !hand->parent()) return;
  // A target out of sight, behind a tab or scrolled out of its list, is not pointed at meanwhile.
  if (m_tutorialPointer) m_tutorialPointer->node().SetActive(InSight(*button, app().renderer(), !m_isRunning));
  const Rect target = ScreenRect(button->node());
  const Vec2 edge{m_isLeft ? target.min.x : target.max.x, target.center().y};
  hand->SetScale({m_isLeft ? 1.0f : -1.0f, 1.0f});
  SetScreenPoint(*hand, edge);
}

}  // namespace qf::game
