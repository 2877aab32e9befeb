#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Particles;
class SpriteGraphic;
class Text;
}  // namespace qf

namespace qf::cranwork {
class ClaimGoalPlayerEvent;
class Goal;
class IEventManager;
class Stage;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CardView;
class GoalItemInfo;
class GoalPrize;
class GoalProgressBar;
class GoalStory;
class ITutorialManager;
class ScreenManager;

/// Shows the active goal of one slot of the stage, and claims it. Its node is named "goal" and the slot, as "goal0".
class GoalItem final : public Component {
 public:
  static constexpr int kFramesBetweenHoldChecks = 10;

  void Describe(Fields& f) override;

  /// Ties a new item to its slot, which must have a goal.
  void SetGoal(std::shared_ptr<cranwork::Stage> stage, int trackId);
  /// Shows this goal from now on.
  void UpdateGoal(std::shared_ptr<cranwork::Goal> goal);

  [[nodiscard]] int TrackId() const { return m_trackId; }
  /// None between a claim and the slot's next goal.
  [[nodiscard]] const std::shared_ptr<cranwork::Goal>& Goal() const { return m_goal; }
  /// Of the goal shown last, even when that has been claimed.
  [[nodiscard]] const std::string& GoalId() const { return m_goalId; }
  [[nodiscard]] bool IsCompleted() const { return m_isCompleted; }
  /// The button "claim".
  [[nodiscard]] Button& GoalItemClaimRewardContainer() const;
  [[nodiscard]] Particles* ParticleSystem() const;
  /// The claim is shown grey and still while a lesson holds the input and a tap could not reach it.
  [[nodiscard]] bool IsClaimHeld() const { return m_claimHeld; }

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void HoldClaim(bool held);

  void Refresh();
  void ShowReward();
  void OnGoalInfoClick();
  void OnClaimClick();
  void OnGoalClaimed(const cranwork::ClaimGoalPlayerEvent& claim);

  Handle<Text> m_goalDescription;
  Handle<GoalProgressBar> m_goalProgress;
  Handle<Image> m_goalItemIcon;
  Handle<Button> m_goalItemClaimRewardContainer;
  Handle<Button> m_goalItemInProgressContainer;
  Handle<Image> m_rewardImage;
  Handle<Image> m_rewardToClaimImage;
  Handle<CardView> m_cardView;
  std::string m_infoSound;
  std::string m_claimSound;
  std::string m_readySound;

  std::shared_ptr<GoalPrize> m_prize;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<GoalItemInfo> m_goalItemInfo{this};
  Injected<GoalStory> m_story{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ITutorialManager> m_tutorials{this};

  std::shared_ptr<cranwork::Stage> m_stage;
  int m_trackId = 0;
  std::shared_ptr<cranwork::Goal> m_goal;
  std::string m_goalId;
  bool m_isCompleted = false;
  bool m_claimHeld = false;
  /// What the hold turned grey.
  std::vector<Handle<SpriteGraphic>> m_greyed;
  Lifetime m_whileBound;
};

}  // namespace qf::game
