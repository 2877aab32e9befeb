/*
 * Drives the badges on the menu's card tabs and the balloon that advertises the store. Badges are
 * recounted when a notification event arrives, while the balloon is decided afresh each frame: a
 * claimable timer trunk comes first, then a full piggy bank whose cooldown has passed, and
 * otherwise it is hidden. A click on the balloon opens the store and scrolls to the first item of
 * its category. The piggy bank's cooldown is counted here in seconds and kept in the device
 * preferences.
 */
#include "game/hud/bottom_notifications.h"

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/notification_manager.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/asset_service.h"
#include "game/services/routiner.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"

namespace qf::game {

void BaseNotificationBox::Describe(Fields& f) { f("m_text", m_text); }

// A count of 0 hides the whole box, so no badge ever reads "0".
void BaseNotificationBox::ShowCount(int count) {
  m_text->SetText(ToText(count));
  node().SetActive(count > 0);
}

void NotificationBalloon::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_gachaIcon", m_gachaIcon);
}

Button& NotificationBalloon::button() const { return *m_button; }

void NotificationBalloon::OnCreated() {
  lifetime() += m_button->onClick().Subscribe([this] {
    // The category is copied at the click, since OnFrame may give the balloon another one before
    // the scroll runs. The guard ties the delayed call to this balloon's lifetime.
    const auto scroll = lifetime().Guard([this, category = m_category] { ScrollTo(category); });
    m_uiMenuButtons->SetSelectedButton(MenuTab::STORE);
    // The scroll waits for the end of the frame, after the store tab has been selected.
    m_routiner->DoRoutine(After(EndOfFrame(), scroll));
  });
}

// OnFrame calls this every frame while the balloon shows, so the icon is looked up only when the
// category changes.
void NotificationBalloon::SetNotificationBalloon(StoreItemCategory category) {
  if (std::exchange(m_category, category) != category) ShowIcon();
  node().SetActive(true);
}

// On either error the sprite stays as it was, and the caller still shows the balloon.
void NotificationBalloon::ShowIcon() {
  const char* resource = m_category == StoreItemCategory::TIMED_GACHA  ? "icon_timed_gacha"
                         : m_category == StoreItemCategory::PIGGY_BANK ? "icon_piggy_bank"
                                                                       : nullptr;
  if (!resource) return LogError("[NotificationBalloon.SetNotificationBalloon]: This category has no resource!");
  const SpriteRef icon = m_assetService->GetIcon(resource);
  if (!icon) return LogError("[NotificationBalloon.SetNotificationBalloon]: This category has no icon!");
  m_gachaIcon->SetSprite(icon);
}

void NotificationBalloon::ScrollTo(StoreItemCategory category) {
  constexpr float kSeconds = 0.33f;
  const Node* item = m_store->RefreshFirstItem(category);
  if (!item) return;
  // A shelf may scroll sideways by itself.
  ScrollView* list = item->FindInParents<ScrollView>();
  while (list && !list->vertical()) list = list->node().parent()->FindInParents<ScrollView>();
  if (!list) return;
  // The movement starts at position 1 wherever the list stood before, and ends at the position
  // that centres the item. It is bound to the list being enabled, so it does not outlast a closed
  // store.
  app()
      .tweens()
      .Between(list->whileEnabled(), 1.0f, list->PositionCentering(*item).y, kSeconds,
               [list](float position) { list->SetVerticalNormalizedPosition(position); })
      .SetEase(Ease::InOutSine);
}

void BottomNotificationsHelper::Describe(Fields& f) {
  f("m_charactersNewNotification", m_charactersNewNotification);
  f("m_charactersUpdateNotification", m_charactersUpdateNotification);
  f("m_collectorsNewNotification", m_collectorsNewNotification);
  f("m_collectorsUpdateNotification", m_collectorsUpdateNotification);
  f("m_notificationBalloon", m_notificationBalloon);
  f("m_skipTutorialButton", m_skipTutorialButton);
  f("m_specialOfferContainer", m_specialOfferContainer);
}

void BottomNotificationsHelper::InstallBindings(Container& container) { container.BindInstance(*this); }

Button& BottomNotificationsHelper::SkipTutorialButton() const { return *m_skipTutorialButton; }

void BottomNotificationsHelper::OnCreated() {
  m_notificationBalloon->node().SetActive(false);
  lifetime() += m_skipTutorialButton->onClick().Subscribe([this] { m_skipTutorialButton->node().SetActive(false); });
}

// The timer is replaced by the saved value on each enabling, so seconds counted since the last
// SaveCooldown are not carried over.
void BottomNotificationsHelper::OnEnabled() {
  m_piggyBankCooldownTimer = app().preferences().GetFloat(PIGGY_BANK_SAVED_COOLDOWN_KEY);
  whileEnabled() += m_eventManager->Subscribe<NewNotificationsChangedEvent>([this] { UpdateBadges(); });
  whileEnabled() += m_eventManager->Subscribe<UpgradeNotificationsChangedEvent>([this] { UpdateBadges(); });
}

void BottomNotificationsHelper::SaveCooldown() {
  app().preferences().SetFloat(PIGGY_BANK_SAVED_COOLDOWN_KEY, static_cast<float>(m_piggyBankCooldownTimer));
}

void BottomNotificationsHelper::UpdateBadges() {
  UpdateBadge({"tag_character_card"}, *m_charactersNewNotification, *m_charactersUpdateNotification);
  UpdateBadge({"tag_generator_card", "tag_collector_card"}, *m_collectorsNewNotification,
              *m_collectorsUpdateNotification);
}

// Counts are added up over the tags, and new cards take precedence: with 2 new and 3 upgradeable
// cards only the 2 shows, and the 3 appears once no new card is left.
void BottomNotificationsHelper::UpdateBadge(std::initializer_list<std::string_view> tags, BaseNotificationBox& newBox,
                                            BaseNotificationBox& upgradeBox) {
  int newCards = 0;
  int upgradeableCards = 0;
  for (const std::string_view tag : tags) {
    newCards += m_notificationManager->GetNewNotificationsWithTag(tag);
    upgradeableCards += m_notificationManager->GetUpdateNotificationsWithTag(tag);
  }
  newBox.ShowCount(newCards);
  upgradeBox.ShowCount(newCards > 0 ? 0 : upgradeableCards);
}

void BottomNotificationsHelper::OnFrame() {
  if (!m_store) return;
  const bool storeIsOpen = !m_uiMenuButtons->IsButtonLocked(MenuTab::STORE);
  // The piggy bank is ticked before the store's lock is tested, so its cooldown advances even
  // while the store is locked. It pauses while the trunk holds the balloon, because that branch
  // skips the tick.
  if (storeIsOpen && IsTimerTrunkReady()) {
    m_notificationBalloon->SetNotificationBalloon(StoreItemCategory::TIMED_GACHA);
  } else if (TickPiggyBank() && storeIsOpen) {
    m_notificationBalloon->SetNotificationBalloon(StoreItemCategory::PIGGY_BANK);
  } else {
    m_notificationBalloon->node().SetActive(false);
  }
}

// A claimable trunk is enough when its tutorial is missing, has an amount above 0 or is active.
// Before that it is advertised only if one of the stage's active goals asks for it.
bool BottomNotificationsHelper::IsTimerTrunkReady() const {
  const cranwork::TimerTrunk* trunk = m_store ? m_store->timerTrunk() : nullptr;
  if (!trunk || !trunk->CanClaim()) return false;
  const ITutorial* tutorial = m_tutorialManager->GetTutorialOfKind(kTimerTrunkTutorial);
  if (!tutorial || tutorial->amount() > 0 || m_tutorialManager->IsActive(tutorial->tutorialId())) return true;
  const auto& stage = m_content->currentStage();
  // An entry of activeGoals can be null, so each is tested before use.
  return stage && std::ranges::any_of(stage->activeGoals(),
                                      [this](const auto& goal) { return goal && m_store->IsTimedTrunkGoal(*goal); });
}

bool BottomNotificationsHelper::TickPiggyBank() {
  const auto piggyBank = m_store->piggyBankState();
  if (!piggyBank) return false;
  // The setting is in hours: 2 gives 7200 seconds.
  const double cooldownSeconds = m_settingsReader->Get(PIGGY_BANK_COOLDOWN_KEY, 0.0) * 3600;
  // The comparison is strict and comes before the timer is advanced. With a setting of 0 and a
  // timer of 0 the first frame is therefore not ready yet, but adds its time, and the next one is.
  m_isPiggyBankCooldownReady = cooldownSeconds < m_piggyBankCooldownTimer;
  if (!piggyBank->isAvailable) return false;
  // Time counts only while the piggy bank is available, and stops once the cooldown has passed.
  if (!m_isPiggyBankCooldownReady) m_piggyBankCooldownTimer += app().time().deltaTime();
  return m_isPiggyBankCooldownReady && piggyBank->isFull;
}

// Unless forced, the cooldown restarts only if it had run out and the balloon's category is the
// piggy bank, so a balloon for the trunk does not cost the piggy bank its turn. The zero reaches
// the device only with the next SaveCooldown.
void BottomNotificationsHelper::ResetPiggyBankNotificationCooldown(bool forceReset) {
  const bool advertised = m_notificationBalloon->CurrentCategory() == StoreItemCategory::PIGGY_BANK;
  if (forceReset || (m_isPiggyBankCooldownReady && advertised)) m_piggyBankCooldownTimer = 0;
}

}  // namespace qf::game
