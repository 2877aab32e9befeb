#pragma once

#include <functional>
#include <string_view>

#include "game/model/store_item_category.h"
#include "game/tutorials/tutorial.h"

// The lessons of the store: buying a trunk, a pack of acorns or a time skip, and claiming the timed trunk.
namespace qf::game {

class BottomNotificationsHelper;
class INotificationPermission;
class IStoreItemReward;
class ScreenManager;
class UIMenuButtons;
class UIScreen;

/// Which of a shelf's items whose reward is of the lesson's kind: it is given each of them in order, with its place.
using StoreItemRule = std::function<bool(const IStoreItemReward& reward, int place)>;

/// What the store lessons share: from the store tab to one item, then its confirmation. Each leads from the town.
class StoreTutorial : public BaseTutorial {
 public:
  using BaseTutorial::BaseTutorial;
  [[nodiscard]] bool StartsInTown() const override { return true; }

 protected:
  /// After `frames` ends of frame, points at the buy button of the first item of the shelf whose reward the kind test
  /// and then the rule accept, after scrolling the store from its top to it (or to its parent). No such item ends the
  /// run.
  void PointAtStoreItem(int frames, StoreItemCategory category, std::function<bool(const IStoreItemReward&)> isKind,
                        StoreItemRule rule, bool scrollToParent, bool isFree, std::function<void()> next,
                        const FinishCallback& finish);
  /// Points at the confirmation's button; the tap ends the run, and goes home.
  void PointAtConfirmation(UIScreen* confirmation, const FinishCallback& finish);

  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ScreenManager> m_screenManager{this};
};

class ClickOnTrunkTutorial final : public Tutorial<ClickOnTrunkTutorialData, StoreTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

class ClickOnTapePackTutorial final : public Tutorial<ClickOnTapePackTutorialData, StoreTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

class ClickOnTimeSkipTutorial final : public Tutorial<ClickOnTimeSkipTutorialData, StoreTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

/// From the store's balloon to the timed trunk, then home; it ends once no screen is left. The store shows the timed
/// trunk only once this lesson has begun.
class ClickOnTimerTrunkTutorial final : public Tutorial<ClickOnTimerTrunkTutorialData, StoreTutorial> {
 public:
  static constexpr std::string_view IOS_PROMPT_NOTIFICATION_PLOTPOINT_ID = "ios_prompt_after_timer_trunk";

  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void ThirdStep(const FinishCallback& finishCallback);

  Injected<BottomNotificationsHelper> m_bottomNotificationsHelper{this};
  Injected<INotificationPermission> m_notificationPermission{this};
};

}  // namespace qf::game
