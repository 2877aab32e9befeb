#pragma once

#include <initializer_list>
#include <optional>

#include "engine/scene/component.h"
#include "game/model/store_item_category.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class Goal;
class IEventManager;
class TimerTrunk;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class ITutorialManager;
class NotificationManager;
class Routiner;
class SettingsManager;
class UIMenuButtons;

/// Bound by the store, for the balloon over its tab. Without it there is no balloon.
class IStoreNotices {
 public:
  struct PiggyBankState {
    bool isAvailable = false;
    /// It holds at least its current level's amount.
    bool isFull = false;
  };

  virtual ~IStoreNotices() = default;

  /// Each is none where the store has none.
  [[nodiscard]] virtual const cranwork::TimerTrunk* timerTrunk() const = 0;
  [[nodiscard]] virtual std::optional<PiggyBankState> piggyBankState() const = 0;
  [[nodiscard]] virtual bool IsTimedTrunkGoal(const cranwork::Goal& goal) const = 0;
  /// Brings the store screen's first active item of that category up to date, and gives its node. None without one.
  virtual Node* RefreshFirstItem(StoreItemCategory category) = 0;
};

/// A count on a tab.
class BaseNotificationBox final : public Component {
 public:
  void Describe(Fields& f) override;
  /// Nothing is shown for 0.
  void ShowCount(int count);

 private:
  Handle<Text> m_text;
};

/// Advertises one item of the store, and leads to it.
class NotificationBalloon final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetNotificationBalloon(StoreItemCategory category);
  [[nodiscard]] StoreItemCategory CurrentCategory() const { return m_category; }
  [[nodiscard]] Button& button() const;

 private:
  void OnCreated() override;
  void ShowIcon();
  void ScrollTo(StoreItemCategory category);

  Handle<Button> m_button;
  Handle<Image> m_gachaIcon;
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<AssetService> m_assetService{this};
  Injected<Routiner> m_routiner{this};
  Injected<IStoreNotices> m_store{this};
  StoreItemCategory m_category = StoreItemCategory::NONE;
};

/// Keeps the tabs' badges and the store's balloon up to date. It binds itself in the container of "Game".
class BottomNotificationsHelper final : public Installer {
 public:
  static constexpr std::string_view PIGGY_BANK_COOLDOWN_KEY = "piggy_bank_notification_cooldown";
  static constexpr std::string_view PIGGY_BANK_SAVED_COOLDOWN_KEY = "piggy_bank_saved_notification_cooldown";

  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  /// Without force, only if the balloon has just been advertising the piggy bank.
  void ResetPiggyBankNotificationCooldown(bool forceReset);
  /// Its time is up, and the player has been told of it by its tutorial or a goal.
  [[nodiscard]] bool IsTimerTrunkReady() const;

  // For tutorials.
  [[nodiscard]] NotificationBalloon& NotificationBaloon() const { return *m_notificationBalloon; }
  /// Switched off until a tutorial offers it, and again by a tap.
  [[nodiscard]] Button& SkipTutorialButton() const;
  [[nodiscard]] Node& SpecialOfferContainer() const { return *m_specialOfferContainer; }

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override { UpdateBadges(); }
  void OnFrame() override;
  void OnPause(bool /*paused*/) override { SaveCooldown(); }
  void OnDisabled() override { SaveCooldown(); }

  void UpdateBadges();
  void UpdateBadge(std::initializer_list<std::string_view> tags, BaseNotificationBox& newBox,
                   BaseNotificationBox& upgradeBox);
  /// Also counts this frame towards the cooldown.
  [[nodiscard]] bool TickPiggyBank();
  void SaveCooldown();

  Handle<BaseNotificationBox> m_charactersNewNotification;
  Handle<BaseNotificationBox> m_charactersUpdateNotification;
  Handle<BaseNotificationBox> m_collectorsNewNotification;
  Handle<BaseNotificationBox> m_collectorsUpdateNotification;
  Handle<NotificationBalloon> m_notificationBalloon;
  Handle<Button> m_skipTutorialButton;
  Handle<Node> m_specialOfferContainer;

  Injected<IStoreNotices> m_store{this};
  Injected<NotificationManager> m_notificationManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<cranwork::Content> m_content{this};

  /// Seconds. A float would count frames wrongly within hours, and not at all after days.
  double m_piggyBankCooldownTimer = 0;
  bool m_isPiggyBankCooldownReady = false;
};

}  // namespace qf::game
