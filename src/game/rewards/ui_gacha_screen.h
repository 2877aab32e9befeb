#pragma once

#include "game/rewards/gacha_friends_bonus.h"
#include "game/rewards/gacha_screen_controller.h"

namespace qf::game {

class AudioManager;
class CardView;
class FloatingTextService;
class IAdvertiseManager;
class ITutorialManager;
class LoadingButton;

/// Opens a trunk: one card for each tap, and then all of them together. `GachaService::ShowTrunk` is the way in.
class UIGachaScreen final : public UIScreenWith<GachaScreenController> {
 public:
  /// `TapToOpen` lasts only until the closed trunk is drawn.
  enum class State { ShowElements, ShowSummary, TapToOpen, ShowExtraReward };

  void Describe(Fields& f) override;

  [[nodiscard]] State state() const { return m_currentScreenState; }
  /// The area that takes the taps, and the button below the summary.
  [[nodiscard]] Button& skipButton() const;
  [[nodiscard]] Button& finishButton() const;

 private:
  enum Sound { kSummarySound, kOpenSound, kRevealSound };

  void OnInit() override;
  void OnBeforeShow() override;
  void OnRefresh() override;
  void OnAfterHide() override;
  void OnFrame() override;

  void Enter(State state);
  void ShowClosedTrunk();
  void ShowElement();
  void ShowSummary();
  void ShowExtraReward();
  void ShowOfferButtons();
  void ShowEntry(CardView& card, std::size_t index, bool inColor);
  void ShowRemaining(int revealed);

  void OnTap();
  void OnFinish();
  void WatchAdvert();
  void ClaimExtraReward();
  void AskToBuyExtraReward();
  void AskToReroll();
  void Reroll();
  [[nodiscard]] int rerollCost() const {
    return m_retryRewardBaseCost + m_retryRewardIncrementalCost * m_timesRerolled;
  }
  /// Runs `purchase` when the player has agreed and can pay, and then takes the price.
  void AskToPay(std::string_view titleKey, std::string_view descriptionKey, int price,
                GachaScreenController::Amounts cards, Action purchase);
  void Say(std::string_view key);
  void Play(Sound sound);

  Handle<Node> m_layoutContainer;
  Handle<Node> m_elementGroup;
  Handle<Node> m_summaryGroup;
  Handle<Node> m_extraRewardGroup;
  Handle<Image> m_gachaImage;
  Handle<Image> m_tornBackground;
  Handle<Animator> m_gachaAnimator;
  Handle<CardView> m_cardView;
  Handle<Node> m_summaryCardParent;
  Handle<Node> m_tapToOpenLabel;
  Handle<Text> m_bubbleText;
  Handle<Button> m_skipButton;
  Handle<Button> m_finishButton;
  Handle<Button> m_retryButton;
  Handle<Text> m_retryPriceText;
  Handle<Button> m_buyButton;
  Handle<Text> m_buyText;
  Handle<Text> m_buyPriceText;
  Handle<LoadingButton> m_watchButton;
  Handle<Text> m_watchText;
  Handle<Node> m_advertIcon;
  Handle<Button> m_discardButton;
  Handle<Node> m_closedEffect;
  Handle<Node> m_openedEffect;
  /// For gold, silver, epic, legendary, bronze and timed.
  std::vector<Handle<Node>> m_trunkEffects;
  std::vector<std::string> m_soundEvents;
  Handle<GachaFriendsBonus> m_friendsBonus;
  float m_floatingTextSpeed = 1;

  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ScreenManager> m_screens{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<IAdvertiseManager> m_advertiseManager{this};

  std::vector<Handle<CardView>> m_summaryCards;
  State m_currentScreenState = State::TapToOpen;
  int m_currentGivenCurrencyIndex = 0;
  int m_extraRewardCost = 0;
  int m_retryRewardBaseCost = 0;
  int m_retryRewardIncrementalCost = 0;
  int m_timesRerolled = 0;
  bool m_wasOnTop = false;
};

/// One row of a list of what a trunk gave.
class UIGachaScreenSummaryElement final : public Component {
 public:
  void Describe(Fields& f) override;

  void Set(const GachaScreenController::Line& line);

 private:
  Handle<Image> m_currencyIcon;
  Handle<Text> m_nameText;
  Handle<Text> m_quantityText;
};

}  // namespace qf::game
