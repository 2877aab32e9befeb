/*
 * Declares a screen that explains one goal, with the data its opener passes in.
 */
#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class CurrencyManager;
class Goal;
class IEventManager;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CardView;
class GoalItemInfo;
class GoalProgressBar;
class I18N;

struct GoalInfoScreenData {
  // Must be set: filling the screen dereferences it without a check.
  std::shared_ptr<cranwork::Goal> goal;
  // May be null; the prize part is then left untouched.
  std::shared_ptr<cranwork::Reward> reward;
};

/// Explains a goal, follows its progress, and shows what it will pay.
class GoalInfoScreen final : public UIScreenWith<GoalInfoScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;

  // Call it only when the data holds a reward.
  void ShowReward();

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Image> m_goalIcon;
  Handle<Image> m_progressIcon;
  Handle<GoalProgressBar> m_progressBar;
  Handle<CardView> m_cardView;
  // Active for a trunk only, with its name and picture; for other rewards the card view takes its
  // place.
  Handle<Node> m_rewardContainer;
  Handle<Text> m_rewardName;
  Handle<Image> m_rewardImage;
  Handle<Button> m_okButton;

  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<GoalItemInfo> m_goalItemInfo{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
