/*
 * Runs four lessons, each of which waits a moment, looks up the button it is about and hands it to
 * the tutorial pointer. The finish callback travels through every step, and a step that finds
 * nothing to point at calls it at once, so the run ends instead of hanging. Later steps run from
 * delayed callbacks, so what they need is looked up or checked again when they run. The special
 * offer's lesson also waits for the screens to close, and holds a subscription that lasts as long
 * as its run.
 */
#include "game/tutorials/offer_tutorials.h"

#include <algorithm>

#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/bottom_notifications.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/routiner.h"
#include "game/services/settings_manager.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/special_offer_screens.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/boost_button_view.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {
namespace {

/// Every lesson here takes its first step after this long.
constexpr double kFirstStepDelay = 1;

/// In a crowded dock a button may wait beyond the view: it is brought to the middle, where the finger points.
void BringIntoTheDocksView(const Node& button) {
  // A button outside a scroll view is left where it is.
  if (auto* dock = button.FindInParents<ScrollView>()) {
    dock->SetHorizontalNormalizedPosition(dock->PositionCentering(button).x);
  }
}

/// Lets the scenes that the lesson queues be told even where they are held back.
void PermitPlotPoints(cranwork::IEventManager* events) {
  if (events) events->Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(true);
}

}  // namespace

// The special offer's button.

bool ClickOnSpecialOfferTutorial::CanPlayMilestoneAnimation() const {
  if (m_feedbackManager && m_feedbackManager->IsPlaying()) return false;
  if (m_screenManager && m_screenManager->AnyScreenShown()) return false;
  if (m_plotPointController && m_plotPointController->IsPlaying()) return false;
  // A queued scene counts as busy although nothing plays yet, since it could start over the
  // lesson.
  return !m_plotPointManager || !m_plotPointManager->hasQueuedSequences();
}

void ClickOnSpecialOfferTutorial::TutorialAction(FinishCallback finishCallback) {
  // A run that the rebuilt town started over no longer closes the screens.
  m_sequenceStarted.Reset();
  FirstStep(kFirstStepDelay, std::move(finishCallback));
}

void ClickOnSpecialOfferTutorial::FirstStep(double delay, FinishCallback finishCallback) {
  Later(Seconds(delay), [this, finishCallback = std::move(finishCallback)] {
    AfterScreensClose([this] { return CanPlayMilestoneAnimation(); },
                      [this, finishCallback] {
                        // Subscribed before PointAtOffer, so that the scene queued there also
                        // closes the screens when it starts.
                        m_sequenceStarted = m_eventManager->Subscribe<cranwork::PlotPointSequenceStartedEvent>(
                            [this](const cranwork::PlotPointSequenceStartedEvent&) { OnPlotPointSequenceStarted(); });
                        PointAtOffer([this, finishCallback] {
                          finishCallback();
                          m_sequenceStarted.Reset();
                        });
                      });
  });
}

void ClickOnSpecialOfferTutorial::PointAtOffer(const FinishCallback& finishCallback) {
  UISpecialOfferButton* offerButton = FindButton();
  const auto& controller = offerButton ? offerButton->SpecialOfferController() : nullptr;
  // A missing, hidden or already purchasing offer ends the run before any scene is queued. A
  // button without a controller is not taken as purchasing.
  if (!offerButton || !offerButton->node().isActive() || (controller && controller->Purchasing())) {
    return finishCallback();
  }
  if (m_settingsReader->Get(SHOULD_SHOW_PLOT_POINT_KEY, true)) {
    // Permission goes out before the scene is queued, as it might otherwise be held back.
    PermitPlotPoints(m_eventManager.get());
    PlayTutorialPlotPoint();
  }
  offerButton->AnimateSpecialOfferButton();
  BringIntoTheDocksView(offerButton->node());
  // With the forced click switched off, the scene and the button's animation are the whole lesson,
  // and the run ends without a finger. Both settings count as on when they are not set.
  if (!m_settingsReader->Get(SHOULD_FORCE_CLICK_KEY, true)) return finishCallback();
  // The game's own offers stand on the other side of the dock from the back end's.
  const bool isLeft = !offerButton->SpecialOffer()->IsLocalTriggered();
  // finishCallback is handed over in two places, so whichever of them the pointer calls ends the
  // run.
  m_tutorialPointer->SetObjButton(offerButton->button(), finishCallback, nullptr, isLeft, nullptr, finishCallback);
}

UISpecialOfferButton* ClickOnSpecialOfferTutorial::FindButton() const {
  const auto* instantiator = m_notificationHelper->SpecialOfferContainer().Get<SpecialOfferInstantiator>();
  if (!instantiator) return nullptr;
  const auto& buttons = instantiator->SpecialOfferButtons();
  // Handles whose button has gone and buttons without an offer are skipped before the ids are
  // compared.
  const auto found = std::ranges::find_if(buttons, [this](const Handle<UISpecialOfferButton>& button) {
    return button && button->SpecialOffer() &&
           button->SpecialOffer()->specialOfferData().id() == data()._specialOfferId;
  });
  return found == buttons.end() ? nullptr : found->get();
}

void ClickOnSpecialOfferTutorial::PlayTutorialPlotPoint() {
  const std::string own = std::string(PLOT_POINT_PREFIX) + data()._specialOfferId;
  // An offer with the id "abc" gets the scene "tutorial_abc" if the provider has it. Without that
  // scene, or without a provider, "tutorial_promo_offer" is played.
  if (m_plotPointDataProvider && m_plotPointDataProvider->Has(own)) return PlayPlotPoint(own);
  PlayPlotPoint(std::string(PROMO_PLOT_POINT_ID));
}

void ClickOnSpecialOfferTutorial::OnPlotPointSequenceStarted() {
  if (m_screenManager) m_screenManager->HideAllScreens();
}

// The club's collector.

void SubscriptionTutorial::TutorialAction(FinishCallback finishCallback) {
  FirstStep(kFirstStepDelay, std::move(finishCallback));
}

void SubscriptionTutorial::FirstStep(double delay, FinishCallback finishCallback) {
  Later(Seconds(delay), [this, finishCallback = std::move(finishCallback)] {
    Later(NextFrame(), [this, finishCallback] {
      // Cleared first, so that a repeated run cannot keep the panel found by an earlier one when
      // the town no longer has it.
      m_vipCollectorPanel = nullptr;
      for (const auto& [id, panel] : m_generatorPanelManager->CollectorPanels) {
        if (panel && panel->IsVip()) {
          m_vipCollectorPanel = panel;
          break;
        }
      }
      // Decided only now, after the delay and one more frame, so a subscription bought in the
      // meantime also ends the run with nothing shown.
      if (!m_vipCollectorPanel || IsSubscribed()) return finishCallback();
      PlayOwnPlotPoint(PLOTPOINT_KEY);
      Button& viewButton = m_vipCollectorPanel->ViewButton();
      m_pardelCamera->MoveToObject(viewButton.node(), CAMERA_OFFSET, 1);
      m_tutorialPointer->SetObjButton(viewButton, finishCallback, nullptr, true, nullptr, finishCallback);
    });
  });
}

bool SubscriptionTutorial::IsSubscribed() const {
  // Without a purchase service the player counts as no member, and the lesson is given.
  return m_purchaseService && m_purchaseService->IsSubscribed(m_purchaseService->GetCurrentSubscriptionId());
}

// The store tab, for a first purchase.

void FirstTimeBuyerTutorial::TutorialAction(FinishCallback finishCallback) {
  // The screen may be absent; that is tested only in SecondStep, so the store tab is pointed at
  // either way.
  m_storeScreen = m_screenManager->TryGetScreen<UIStoreScreen>();
  // The first callback leads on to SecondStep, the second ends the run there and then.
  PointAt(
      m_uiMenuButtons->ShopButton(), [this, finishCallback] { SecondStep(2, finishCallback); }, finishCallback);
}

void FirstTimeBuyerTutorial::SecondStep(int frames, const FinishCallback& finishCallback) {
  if (frames > 0) {
    // Called with 2, it waits for an end of frame, calls itself with 1, waits for another, and
    // goes on at 0: two frame ends pass before the shelf is read.
    return Later(EndOfFrame(), [this, frames, finishCallback] { SecondStep(frames - 1, finishCallback); });
  }
  if (!m_storeScreen) return finishCallback();
  const auto shelf = m_storeScreen->StoreItens().find(StoreItemCategory::SPECIAL_OFFER);
  if (shelf == m_storeScreen->StoreItens().end()) return finishCallback();
  const auto trunk = std::ranges::find_if(shelf->second, [](const Handle<UIStoreItem>& item) {
    // An empty handle or an item without a reward gives null here, which the cast passes on as
    // null, so neither is taken for a trunk.
    const IStoreItemReward* reward = item ? item->storeItem().Reward() : nullptr;
    return dynamic_cast<const StoreItemGachaReward*>(reward) != nullptr;
  });
  // The catalogue gives its special offers their own rewards, never a trunk: the lesson ends at the store tab.
  if (trunk == shelf->second.end()) return finishCallback();
  UIStoreItem& item = **trunk;
  if (data()._isFree) item.SetFree();
  ScrollView& list = m_storeScreen->ScrollRect();
  // Centring an item near either end of the list can ask for a place beyond it: 1.1 becomes 1, and
  // -0.2 becomes 0.
  const float position = std::clamp(list.PositionCentering(item.node()).y, 0.0f, 1.0f);
  ScrollToCenter(list, item.node());
  // After 0.4 real seconds the list is set to the position worked out above, wherever the scroll
  // has brought it. The list is held by handle because the store may be gone by then; the run
  // finishes in either case.
  Later(RealSeconds(0.4), [list = Handle<ScrollView>(&list), position, finishCallback] {
    if (list) list->SetVerticalNormalizedPosition(position);
    finishCallback();
  });
}

// The advert that doubles the income.

void ClickOnBoostAdTutorial::TutorialAction(FinishCallback finishCallback) {
  FirstStep(kFirstStepDelay, std::move(finishCallback));
}

void ClickOnBoostAdTutorial::FirstStep(double delay, FinishCallback finishCallback) {
  Later(Seconds(delay), [this, finishCallback = std::move(finishCallback)] {
    Later(NextFrame(), [this, finishCallback] {
      auto* boostButtonView = m_notificationHelper->node().FindInChildren<BoostButtonView>(Search::All);
      // Tested before anything is permitted or told, so a dock without the boost button gets no
      // scene about it.
      if (!boostButtonView) return finishCallback();
      PermitPlotPoints(m_eventManager.get());
      PlayOwnPlotPoint(PLOTPOINT_KEY);
      // The button is scrolled into view before the pointer is given it, so the finger has a
      // visible place to point at.
      BringIntoTheDocksView(boostButtonView->node());
      m_tutorialPointer->SetObjButton(boostButtonView->BoostAdButton(), finishCallback, nullptr, false, nullptr,
                                      finishCallback);
    });
  });
}

}  // namespace qf::game
