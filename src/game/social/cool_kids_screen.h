#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cranwork/runtime/value_records.h"
#include "engine/scene/template.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class ScrollView;
}

namespace qf::cranwork {
class CurrencyManager;
class IEventManager;
class IStaticDataManager;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CoolKidsListManager;
class ExplosionManager;
class GachaService;
class I18N;
class UIExplosionService;
struct CoolKid;

/// What a kid carries. It is rolled once, so that what is shown is what is granted.
struct CoolKidReward {
  std::shared_ptr<cranwork::Reward> reward;
  std::vector<cranwork::CurrencyAmount> amounts;
  /// The trunk's art, if it is one.
  std::optional<std::string> gachaResource;
};

class CoolKidsScreenRewardRankingView final : public Component {
 public:
  void Describe(Fields& f) override;
  void SetData(CoolKidReward reward);
  void MarkObtained();

  [[nodiscard]] const CoolKidReward& data() const { return m_data; }
  [[nodiscard]] const Handle<Image>& icon() const { return m_icon; }

 private:
  CoolKidReward m_data;
  Handle<Text> m_amount;
  Handle<Image> m_icon;
  Handle<Node> m_obtained;
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
};

/// One row: a kid, or a child of the family.
class CoolKidsScreenRankingView final : public Component {
 public:
  void Describe(Fields& f) override;
  void Set(int position, std::string name);
  void ShiftPosition(int by) { Set(m_position + by, m_name); }
  /// Only upwards: any other climb keeps the place.
  void Raise(int places);

  Handle<CoolKidsScreenRewardRankingView> rewardRanking;

 private:
  Handle<Text> m_text;
  int m_position = 0;
  std::string m_name;
};

struct CoolKidsScreenData {
  bool ShowRewardInfo = false;
  bool RaisePosition = false;
  bool OverrideTutorialLayer = false;
  /// A replay goes on by itself, so its next scene closes the screen.
  bool isInReplay = false;
};

/// The friends ranking. It slides down to the family, which may then climb and take the rewards of those it passes.
class CoolKidsScreen final : public UIScreenWith<CoolKidsScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnAfterShow() override;
  void OnAfterHide() override;

  void FillRows();
  /// Puts a node that is so many rows high below what has been placed.
  void Place(Node& block, int rows = 1);
  CoolKidsScreenRankingView& AddKid(const CoolKid& kid, int position);
  void AddKidAbove(const CoolKid& kid, bool willBePassed);
  void SetRewardRanking(CoolKidsScreenRankingView& row, const std::string& rewardId);

  Routine Play();
  Routine Climb();
  Routine ShowRewards();

  Handle<ScrollView> m_scrollView;
  Handle<Node> m_kids;
  Handle<Node> m_family;
  Handle<Node> m_ellipsis;
  Handle<Node> m_balloon;
  Handle<Button> m_continueButton;
  TemplateRef m_kidRow;
  std::vector<std::string> m_familyKeys;
  float m_rowHeight = 0;
  int m_topCount = 0;
  /// All the rows below the top ones, the family's aside.
  int m_maxAbove = 0;
  int m_maxBelow = 0;
  float m_waitBeforeSlide = 0;
  float m_slideDuration = 0;
  float m_climbStepDuration = 0;
  float m_waitBeforeContinue = 0;

  int m_rowsPlaced = 0;
  std::vector<Handle<CoolKidsScreenRankingView>> m_passed;

  Injected<CoolKidsListManager> m_ranking{this};
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<GachaService> m_gachaService{this};
  Injected<UIExplosionService> m_explosionService{this};
  Injected<ExplosionManager> m_explosionManager{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
};

}  // namespace qf::game
