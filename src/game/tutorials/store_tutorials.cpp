/*
 * Leads the player through the store in chains of nested callbacks. Each lesson first points at
 * the shop button or the balloon; the tap runs PointAtStoreItem, which finds an item on its shelf,
 * scrolls to it and points at its button, and that tap runs the last step. The finish callback is
 * handed down the chain, so a missing button, item or screen ends the run at the step that
 * notices, and the run still counts. Shelves and confirmations are looked up when their step runs,
 * not when the lesson begins.
 */
#include "game/tutorials/store_tutorials.h"

#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/bottom_notifications.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/notification_permission.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/store_trunk_items.h"
#include "game/store/ui_store_screen.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

template <class Reward>
bool IsA(const IStoreItemReward& reward) {
  return dynamic_cast<const Reward*>(&reward) != nullptr;
}

/// What buys the item, or claims it.
Button& BuyButtonOf(UIStoreItem& item) {
  if (auto* timed = dynamic_cast<UIStoreTimedGachaItem*>(&item)) return timed->CollectButton();
  return item.BuyButton();
}

/// The n-th of those that are asked for.
StoreItemRule AtPlace(int index) {
  // Places count from 0 among rewards of the lesson's kind alone. On a shelf of pack, other, pack,
  // place 1 is the third item, since the one between takes no place.
  return [index](const IStoreItemReward&, int place) { return place == index; };
}

}  // namespace

// Waits by calling itself with one frame less: given 2, it searches on the third call. The waits
// go through Later, so a run that ends meanwhile drops the search.
void StoreTutorial::PointAtStoreItem(int frames, StoreItemCategory category,
                                     std::function<bool(const IStoreItemReward&)> isKind, StoreItemRule rule,
                                     bool scrollToParent, bool isFree, std::function<void()> next,
                                     const FinishCallback& finish) {
  if (frames > 0) {
    // `finish` is a reference, but [=] copies the function it refers to, so the wait does not
    // depend on the caller's variables.
    return Later(EndOfFrame(), [=, this] {
      PointAtStoreItem(frames - 1, category, isKind, rule, scrollToParent, isFree, next, finish);
    });
  }
  auto* store = m_screenManager->TryGetScreen<UIStoreScreen>();
  const auto shelf = store ? store->StoreItens().find(category) : UIStoreScreen::Items::const_iterator();
  if (!store || shelf == store->StoreItens().end()) return finish();
  UIStoreItem* picked = nullptr;
  int place = 0;
  for (const auto& item : shelf->second) {
    const IStoreItemReward* reward = item ? item->storeItem().Reward() : nullptr;
    // The kind test has to come before the rule: the trunk lesson's rule uses static_cast, which
    // holds only for a reward that has passed it.
    if (!reward || !isKind(*reward)) continue;
    if (rule(*reward, place++)) {
      picked = item.get();
      break;
    }
  }
  if (!picked) return finish();
  if (isFree) picked->SetFree();
  const Node* target = scrollToParent && picked->node().parent() ? picked->node().parent() : &picked->node();
  ScrollToCenter(store->ScrollRect(), *target);
  PointAt(&BuyButtonOf(*picked), std::move(next), finish, &picked->node(), &store->ScrollRect());
}

// A null screen fails the cast just as one of another class does, and both end the run.
void StoreTutorial::PointAtConfirmation(UIScreen* confirmation, const FinishCallback& finish) {
  auto* screen = dynamic_cast<ConfirmPurchaseScreen*>(confirmation);
  if (!screen) return finish();
  PointAt(
      &screen->ConfirmButton(),
      [this, finish] {
        // Finishing first has the run counted before the change of tab can set anything else
        // going.
        finish();
        m_uiMenuButtons->SetSelectedButton(MenuTab::HOME);
      },
      finish, &screen->node());
}

void ClickOnTrunkTutorial::TutorialAction(FinishCallback finishCallback) {
  const bool isFirstTrunk = data()._isFirstTrunk;
  PointAt(
      m_uiMenuButtons->ShopButton(),
      [this, finishCallback, isFirstTrunk] {
        PointAtStoreItem(
            1, StoreItemCategory::GACHA, IsA<StoreItemGachaReward>,
            [isFirstTrunk](const IStoreItemReward& reward, int) {
              return static_cast<const StoreItemGachaReward&>(reward).IsFirstTrunk() == isFirstTrunk;
            },
            true, false,
            [this, finishCallback] {
              PointAtConfirmation(m_screenManager->TryGetScreen<ConfirmGachaPurchaseScreen>(), finishCallback);
            },
            finishCallback);
      },
      finishCallback);
}

// `_index` is read once the shop button has been tapped, and counts currency packs from 0: 2 means
// the third. An index past the last pack finds no item and ends the run.
void ClickOnTapePackTutorial::TutorialAction(FinishCallback finishCallback) {
  PointAt(
      m_uiMenuButtons->ShopButton(),
      [this, finishCallback] {
        PointAtStoreItem(
            2, StoreItemCategory::SOFT_CURRENCY_BUNDLE, IsA<StoreItemCurrencyPackReward>, AtPlace(data()._index), true,
            data()._isFree,
            [this, finishCallback] {
              PointAtConfirmation(m_screenManager->TryGetScreen<ConfirmSoftCurrencyPurchaseScreen>(), finishCallback);
            },
            finishCallback);
      },
      finishCallback);
}

void ClickOnTimeSkipTutorial::TutorialAction(FinishCallback finishCallback) {
  PointAt(
      m_uiMenuButtons->ShopButton(),
      [this, finishCallback] {
        PointAtStoreItem(
            2, StoreItemCategory::TIME_SKIP, IsA<StoreItemTimeSkipReward>, AtPlace(data()._index), true, data()._isFree,
            [this, finishCallback] {
              PointAtConfirmation(m_screenManager->TryGetScreen<ConfirmTimeSkipPurchaseScreen>(), finishCallback);
            },
            finishCallback);
      },
      finishCallback);
}

// With the balloon hidden and no trunk ready there is nothing to lead to, so the run finishes at
// once.
void ClickOnTimerTrunkTutorial::TutorialAction(FinishCallback finishCallback) {
  NotificationBalloon& balloon = m_bottomNotificationsHelper->NotificationBaloon();
  if (!balloon.node().isActive()) {
    if (!m_bottomNotificationsHelper->IsTimerTrunkReady()) return finishCallback();
    balloon.SetNotificationBalloon(StoreItemCategory::TIMED_GACHA);
  }
  Button* storeTab = m_uiMenuButtons->ShopButton();
  PointAt(
      &balloon.button(),
      [this, finishCallback] {
        PointAtStoreItem(
            2, StoreItemCategory::TIMED_GACHA, IsA<StoreItemTimerTrunkReward>, AtPlace(0), false, false,
            [this, finishCallback] { ThirdStep(finishCallback); }, finishCallback);
      },
      finishCallback, storeTab ? &storeTab->node() : nullptr);
}

// The pointer at the home button and the wait for the screens go on side by side. A tap on home
// may queue the notification scene but does not finish the run; the wait does that.
void ClickOnTimerTrunkTutorial::ThirdStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    PointAt(
        m_uiMenuButtons->HomeButton(),
        [this] {
          if (m_notificationPermission && m_notificationPermission->CanRequestAuthorization()) {
            PlayPlotPoint(std::string(IOS_PROMPT_NOTIFICATION_PLOTPOINT_ID));
          }
        },
        finishCallback);
    // Whether or not home is tapped, the lesson is over once the last screen has gone.
    AfterScreensClose([this] { return !m_screenManager->AnyScreenShown(); },
                      [this, finishCallback] {
                        // The pointer is taken down only while it is still on the home button; one
                        // that has moved to another target is left alone.
                        if (m_tutorialPointer->target() == m_uiMenuButtons->HomeButton()) {
                          m_tutorialPointer->ClearCallback();
                          m_tutorialPointer->CleanUpAndDispose();
                        }
                        finishCallback();
                      });
  });
}

}  // namespace qf::game
