#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "engine/motion/tween.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Animator;
class Button;
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class Currency;
class EventContent;
class EventContentService;
class IEventManager;
struct MilestoneData;
}  // namespace qf::cranwork

namespace qf::game {

class CardView;
class EventTimeLeft;
class FeedbackManager;
class IEventInformation;
class IGameSceneAnalyticsListener;
class IStoryActivity;
class ITutorialManager;
class MilestonePrizeLook;
class MilestoneTrackMemory;
class ScreenManager;

/// One tick of the milestone track.
class EventMilestoneCheckItem final : public Component {
 public:
  void Describe(Fields& f) override { f("m_completeImage", m_completeImage); }
  void SetMilestoneStatus(bool completed);

 private:
  Handle<Node> m_completeImage;
};

/// In a live event, the track of its milestones: time left, the active one's progress and prize, and a tick for each.
/// Milestones completed while it was not shown are played one after another when it is next shown. It does nothing in
/// the main game.
class UIEventMilestonePanel final : public Component {
 public:
  static constexpr std::string_view TEXT_PROGRESSION_FORMAT = "{0}/{1}";
  static constexpr std::string_view LAST_ACTIVE_MILESTONE_KEY_FORMAT = "{0}.last_active_milestone";
  static constexpr std::string_view kUnlockTrigger = "Unlock";

  void Describe(Fields& f) override;

  void EnableTutorialButton(bool on);
  [[nodiscard]] Node& TimeContainer() const { return *m_timeContainer; }
  [[nodiscard]] Button& TutorialTimeButtonRemains() const { return *m_buttonTutorialTimeRemains; }
  [[nodiscard]] Button& EventInfoButton() const { return *m_eventInfoButton; }
  [[nodiscard]] Node& GoalBar() const { return *m_goalBar; }

  [[nodiscard]] bool CanPlayMilestoneAnimation() const;
  [[nodiscard]] bool ShouldPlayOnTutorial() const;
  [[nodiscard]] bool IsPlayingMilestoneAnimation() const { return m_isPlayingMilestoneAnimation; }
  /// The milestone that the panel shows as active, or last showed.
  [[nodiscard]] int LastMilestoneIndex() const { return m_lastMilestoneIndex; }

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  [[nodiscard]] int SavedMilestoneIndex() const;
  [[nodiscard]] int MilestoneCount() const;
  [[nodiscard]] const cranwork::MilestoneData& MilestoneAt(int index) const;
  [[nodiscard]] std::string ContentId() const;
  void UpdateActiveMilestone();
  void ShowMilestone(int index, int completed, double progress, float seconds);
  void ShowAllDone();
  void UpdateCheckButtons(int count);
  void UpdateProgressBar(double current, double target, float seconds);
  /// The bar's one tween, restarted towards the value.
  Tween SlideBarTo(float value, float seconds);
  void UpdateRewardIcon(const cranwork::MilestoneData& milestone);
  void ShowCurrencyIcon(const cranwork::MilestoneData& milestone);
  void OnMilestoneCompleted();
  void StartCatchUp(float fillSeconds, float delaySeconds, float animationSeconds);
  Routine CatchUp(float fillSeconds, float delaySeconds, float animationSeconds);
  /// From above the other layers, where the unlock lifts it.
  void PutRewardBack();
  void ReleaseFeedback();

  Handle<Text> m_sessionText;
  Handle<Node> m_timeContainer;
  Handle<Button> m_buttonTutorialTimeRemains;
  TemplateRef m_milestoneCheckItemModel;
  Handle<Node> m_milestoneCheckItemsContainer;
  Handle<CardView> m_currentRewardCardView;
  Handle<Canvas> m_currentRewardCardViewCanvas;
  Handle<Animator> m_rewardAnimator;
  Handle<Slider> m_milestoneSlider;
  Handle<Text> m_milestoneProgressText;
  Handle<Image> m_milestoneCurrencyIcon;
  Handle<Node> m_eventGoalsContainerPosition;
  Handle<Button> m_eventInfoButton;
  Handle<Node> m_nextRewardFlag;
  Handle<Node> m_completedText;
  Handle<Node> m_goalBar;
  Handle<Node> m_goalItemContainer;
  Handle<Node> m_goalsItemsContainer;

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::EventContentService> m_eventContentService{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<IStoryActivity> m_story{this};
  Injected<IGameSceneAnalyticsListener> m_gameSceneAnalyticsListener{this};
  Injected<IEventInformation> m_eventScreens{this};
  std::shared_ptr<MilestoneTrackMemory> m_memory;
  std::shared_ptr<EventTimeLeft> m_timeLeft;
  std::shared_ptr<MilestonePrizeLook> m_prizes;

  bool m_isEvent = false;
  cranwork::EventContent* m_eventContent = nullptr;
  std::vector<Handle<EventMilestoneCheckItem>> m_milestoneCheckItems;
  std::shared_ptr<cranwork::Currency> m_currentMilestoneCurrency;
  int m_lastMilestoneIndex = 0;
  bool m_isPlayingMilestoneAnimation = false;
  /// The story, which the main object holds back on entering an event that the panel has shown before, has been
  /// let go.
  bool m_storyReleased = false;
  /// Whether the feedback queue waits for us: only a run that the queue started may tell it that it is over.
  bool m_holdsFeedback = false;
  /// Its own layer, while the prize is lifted.
  std::optional<std::string> m_rewardLayer;
  RoutineHandle m_catchUp;
  Lifetime m_tracking;
  Tween m_barTween;
};

}  // namespace qf::game
