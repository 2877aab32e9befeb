#pragma once

#include <string>
#include <vector>

#include "engine/motion/tween.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Button;
class Image;
class Particles;
class ScrollView;
class Slider;
class Text;
}  // namespace qf

namespace qf::cranwork {
struct AscensionRewardGroup;
struct CurrencyAmount;
class CurrencyManager;
class RewardManager;
}  // namespace qf::cranwork

// What a fight shows of its rewards: a bar while it runs, and the list of tiers afterwards.
namespace qf::game {

class AudioManager;
class BossFightTiers;
class I18N;

/// Fills towards the next reward tier. The tiers that it is given must outlast its being switched on.
class BossFightPowerBar final : public Component {
 public:
  void Describe(Fields& f) override;

  void Reset(const BossFightTiers& tiers);
  /// After a dodge. This is what moves the tiers up. `pace` scales the time that it takes.
  void RefreshSliceRewardProgress(BossFightTiers& tiers, float pace);

 private:
  Routine CelebrateTier(const BossFightTiers& tiers, float pace);
  void CountUp(Text& text, double from, double to, float seconds);
  void ShowNumbers(const BossFightTiers& tiers);

  Handle<Slider> m_rewardQuantitySlider;
  Handle<Text> m_currentAscendPowerText;
  Handle<Text> m_requiredAscendPowerText;
  Handle<Text> m_currentGroupText;
  Handle<Text> m_rewardQuantityText;
  Handle<Image> m_imageToAnimate;
  std::string m_powerSound;
  std::string m_tierSound;

  Injected<AudioManager> m_audioManager{this};
  double m_currentAscendPowerPointsEarned = 0;
};

/// One tier's row, with a card for each of its rewards.
class BossFightRewardGroupItem final : public Component {
 public:
  void Describe(Fields& f) override;

  /// What each reward would give, before the fight's rewards are rolled.
  void Populate(std::span<const std::string> rewardIds);
  /// How many amounts the tier's rewards give, as many as the fight's grant rolls for it.
  [[nodiscard]] std::size_t rolledCount() const { return m_rolledCount; }
  /// What was rolled and granted, in place of the guesses.
  void ShowGranted(std::span<const cranwork::CurrencyAmount> granted);
  void SetBackgroundColor(bool owned);

 private:
  void ShowCard(const cranwork::CurrencyAmount& amount);
  /// Says what the cards are beside them, a line each, so that the row reads without tapping them.
  void NamePrizes(std::span<const cranwork::CurrencyAmount> amounts);

  std::size_t m_rolledCount = 0;
  Handle<Image> m_background;
  Handle<Node> m_bossFightRewardItemContainer;
  /// Optional.
  Handle<Text> m_prizeText;
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<I18N> m_i18n{this};
};

/// One tier's marker on the gauge.
class BossFightIconGroupView final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetNumber(int number);
  void SetActivated(bool activated);
  void PlayParticleEffect();
  [[nodiscard]] Image& IconToAnimate() const;

 private:
  Handle<Image> m_coinIcon;
  SpriteRef m_coinIconDeactivated;
  SpriteRef m_coinIconActived;
  Handle<Text> m_textMesh;
  Color m_deactivatedColor;
  Color m_activatedColor;
  Handle<Particles> m_particleSystem;
  Handle<Image> m_iconAnimationImage;
};

/// The list of tiers, and the gauge that passes those that were won before the claim button wakes.
class BossFightResults final : public Component {
 public:
  void Describe(Fields& f) override;

  /// The cards look at the stage, so this comes before the ascension.
  void PopulateBossFightGroup(std::span<const cranwork::AscensionRewardGroup> groups);
  /// Each tier won shows its part of what the fight granted, so that the list and the trunk agree.
  void Climb(int tiersWon, std::span<const cranwork::CurrencyAmount> granted);
  /// Hurries a running climb, once.
  void ForceEndAnimation();

 private:
  Routine SliderAnimation(int tiersWon);
  Routine MoveGauge(int row);
  void CoverRowsFrom(int row);

  TemplateRef m_rowTemplate;
  TemplateRef m_markerTemplate;
  Handle<Node> m_rewardGroupItemContainer;
  Handle<Node> m_slideImageGroup;
  Handle<ScrollView> m_rewardItemGroupScroll;
  Handle<Slider> m_slider;
  Handle<Node> m_overlay;
  Handle<Button> m_claimRewardButton;
  float m_waitingSliderAnimationTime = 0.5f;
  std::string m_stepSound;

  Injected<AudioManager> m_audioManager{this};
  std::vector<Handle<BossFightRewardGroupItem>> m_bossFightRewardGroupItem;
  std::vector<Handle<BossFightIconGroupView>> m_markers;
  int m_rows = 0;
  bool m_isAnimating = false;
  bool m_isForcingAnimation = false;
  Tween m_sliderTweener;
  Tween m_scrollRectTweener;
};

}  // namespace qf::game
