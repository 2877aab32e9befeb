#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/motion/tween.h"
#include "engine/render/sprite.h"
#include "engine/render/text_style.h"
#include "engine/scene/geometry.h"
#include "engine/scene/template.h"
#include "game/services/asset_service.h"
#include "game/ui/screens/ui_screen.h"
#include "veltrane/resources/leaderboards.h"

namespace qf {
class LayoutItem;
class ScrollView;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class FacebookLoginButton;
class FloatingTextService;
class I18N;
class LeaderboardModel;
class ScreenManager;
class ScrollToTarget;
class UILeaderboardScreen;
struct BoardPlace;
struct BoardTier;

/// One block of the board: the places of one prize tier under their rank and prizes.
class UILeaderboardPart final : public Component {
 public:
  void Describe(Fields& f) override;

  void Show(bool show) { node().SetActive(show); }
  /// The rank is a finished text such as "4-10"; without ids the prizes are hidden.
  void SetRewardsAndRank(const std::vector<std::string>& rewardIds, const std::string& rank);
  void SetHeaderObjectVisible(bool visible);

  [[nodiscard]] Node& ContentContainer() const { return *m_contentContainer; }
  [[nodiscard]] bool ShowPlayerPosition() const { return m_showPlayerPosition; }
  /// Behind the family's own row.
  [[nodiscard]] Color PlayerBackground() const { return m_playerBackground; }
  /// Behind every row's score.
  [[nodiscard]] Color ScoreBackground() const { return m_playerScoreBackground; }
  /// Behind every row's place; none leaves the row's own.
  [[nodiscard]] const SpriteRef& PositionSprite() const { return m_positionSprite; }
  [[nodiscard]] const TextEffects& PlayerPositionTextMaterial() const { return m_positionTextMaterial; }
  [[nodiscard]] const TextEffects& PlayerScoreTextMaterial() const { return m_scoreTextMaterial; }
  /// The height of the prizes' strip for the block's size of card.
  [[nodiscard]] static float RewardsHeight(CardViewType size);

 private:
  Handle<Node> m_header;
  Handle<Node> m_contentContainer;
  Handle<Node> m_rewardsObject;
  Handle<Node> m_rewardsContainer;
  Handle<LayoutItem> m_rewardsScrollLayout;
  Handle<Text> m_rankTitle;
  CardViewType m_rewardCardSize = CardViewType::Small;
  Color m_playerBackground{1, 1, 1, 1};
  Color m_playerScoreBackground{1, 1, 1, 1};
  bool m_showPlayerPosition = true;
  /// The prizes stand between the rank and the players, rather than after the players.
  bool m_showRewardsBeforePlayers = false;
  SpriteRef m_positionSprite;
  TextEffects m_positionTextMaterial;
  TextEffects m_scoreTextMaterial;
  float m_rewardsScale = 1;
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<cranwork::RewardManager> m_rewards{this};
  Injected<I18N> m_i18n{this};
};

/// One player's row: place, name and score.
class UILeaderboardItem final : public Component {
 public:
  void Describe(Fields& f) override;

  /// The name is shown as it is: never read for tags or placeholders. Its report button shows while the board may
  /// report it.
  void SetValues(const std::string& playerId, const std::string& shownName, double score, bool isPlayer,
                 const UILeaderboardPart& block);
  void SetPosition(int position);
  void ShowLine(bool show);
  void ShowReportButton(bool show);
  /// Asks whether to report the shown name, and reports it once on confirm.
  void OnReport();

  [[nodiscard]] const std::string& PlayerId() const { return m_playerId; }
  [[nodiscard]] const std::string& PlayerName() const { return m_shownName; }
  [[nodiscard]] bool IsPlayer() const { return m_isPlayer; }
  [[nodiscard]] double Score() const { return m_score; }
  [[nodiscard]] int Position() const { return m_position; }

 private:
  void OnCreated() override;
  void Report();

  Handle<Text> m_nameText;
  Handle<Text> m_positionText;
  Handle<Text> m_scoreText;
  Handle<Node> m_bottomLine;
  Handle<Node> m_positionObject;
  Handle<Image> m_positionImage;
  Handle<Image> m_scoreBackground;
  Handle<Image> m_background;
  Handle<Button> m_reportButton;
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Injected<LeaderboardModel> m_board{this};
  Injected<ScreenManager> m_screens{this};

  std::string m_playerId;
  std::string m_shownName;
  bool m_isPlayer = false;
  double m_score = 0;
  int m_position = 0;
};

/// The view of the live event's board (`LeaderboardModel`): the family's group in its prize tiers, scrolled to the
/// family, and its friends who play the same edition. The leaderboard tab opens it.
class UILeaderboardScreen final : public UIScreen, public IMenuScreen {
 public:
  void Describe(Fields& f) override;

  /// A name that may not be shown gets one of the list's, the same for a player on every fill.
  [[nodiscard]] std::string GetRandomPlayerName(const std::string& playerId, std::vector<int>& used) const;

  /// A row's flag: the report button comes beside it, for that row, until it is tapped or a press lands elsewhere.
  void ShowReportButton(UILeaderboardItem& row, const Node& at);

 private:
  struct Block {
    int maxPlayerPosition = INT_MAX;
    Handle<UILeaderboardPart> part;
  };

  void OnInit() override;
  void OnBeforeShow() override;
  void OnAfterHide() override;
  void OnFrame() override;

  void OnReportButtonClick();
  void HideReportButton();
  void CreateBlock(const BoardTier& tier);
  void SelectTab(bool crew);
  void LoadCrewList();
  void ClearCrewList();
  void FillCrewList(std::vector<veltrane::Score> scores);
  void SetupFriendsTab();
  void LoadFriends();
  void FillFriends(std::vector<veltrane::Score> scores);
  UILeaderboardItem& AddRow(Node& parent, const BoardPlace& place, int position, const UILeaderboardPart& block);
  Routine ScrollToPlayerSoon();
  void ScrollToPlayer();
  /// The arrows lead back to the family's row while it lies out of the list's view.
  void FollowPlayerRow();

  TemplateRef m_otherRow;
  TemplateRef m_playerRowTemplate;
  std::vector<TemplateRef> m_tierTemplates;
  TemplateRef m_friendsTierTemplate;
  std::string m_namesFile;
  Handle<ScrollView> m_scrollView;
  Handle<Text> m_crewTitle;
  Handle<Node> m_topInfo;
  Handle<Text> m_topInfoText;
  Handle<Node> m_crewContent;
  Handle<Node> m_crewList;
  Handle<Node> m_loading;
  Handle<Button> m_crewTab;
  Handle<Image> m_crewTabImage;
  Handle<Node> m_friendsList;
  Handle<Node> m_friendsContent;
  Handle<Text> m_friendsLoadingText;
  Handle<Button> m_friendsTab;
  Handle<Image> m_friendsTabImage;
  Handle<FacebookLoginButton> m_facebookLoginButton;
  /// Optional: what the friends' board is for, shown beside the login button.
  Handle<Node> m_facebookLoginInfo;
  Handle<ScrollToTarget> m_scrollToTarget;
  Handle<Node> m_reportContainer;
  Handle<Button> m_reportButton;
  Color m_selectedTabColor{1, 1, 1, 1};
  Color m_deselectedTabColor{0.7f, 0.7f, 0.7f, 1};

  Injected<I18N> m_i18n{this};
  Injected<LeaderboardModel> m_board{this};
  Injected<ScreenManager> m_screens{this};

  std::vector<Handle<UILeaderboardItem>> m_crewRows;
  std::vector<Handle<UILeaderboardItem>> m_friendRows;
  std::vector<Block> m_blocks;
  Handle<UILeaderboardPart> m_friendsBlock;
  Handle<UILeaderboardItem> m_playerRow;
  /// Whether enough of the family's row shows in the list, as last seen.
  bool m_playerRowSeen = true;
  Tween m_scrollTween;
  Handle<UILeaderboardItem> m_reportedRow;
  /// The report button takes no press until the frame after it came: the tap that brought it is over.
  bool m_reportButtonSettled = false;
  bool m_loadingCrew = false;
  bool m_loadingFriends = false;
};

}  // namespace qf::game
