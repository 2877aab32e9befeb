/*
 * Draws the leaderboard tab: a group list cut into prize blocks and a plain list of friends.
 * OnInit builds the blocks once and keeps them hidden; each showing then fetches the scores, waits
 * a frame and adds rows to the blocks, which appear as their first row lands. LeaderboardModel
 * ranks and names the players, and the rows only show what they are given. Each list has a loading
 * flag that stops a second request, so every way out of a load has to lower it. A single report
 * button, owned by the screen, serves all rows and is hidden whenever the group list is cleared or
 * scrolled.
 */
#include "game/live_events/ui_leaderboard_screen.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "game/account/sign_in_buttons.h"
#include "game/live_events/leaderboard_model.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/scrolling.h"

namespace qf::game {

// A block.

void UILeaderboardPart::Describe(Fields& f) {
  f("m_header", m_header);
  f("m_contentContainer", m_contentContainer);
  f("m_rewardsObject", m_rewardsObject);
  f("m_rewardsContainer", m_rewardsContainer);
  f("m_rankTitle", m_rankTitle);
  f("m_rewardCardSize", m_rewardCardSize);
  f("m_playerBackground", m_playerBackground);
  f("m_playerScoreBackground", m_playerScoreBackground);
  f("m_showPlayerPosition", m_showPlayerPosition);
  f("m_showRewardsBeforePlayers", m_showRewardsBeforePlayers);
  f("m_positionSprite", m_positionSprite);
  f("m_positionTextMaterial", m_positionTextMaterial);
  f("m_scoreTextMaterial", m_scoreTextMaterial);
  f("m_rewardsScale", m_rewardsScale);
  f("m_rewardsScrollLayout", m_rewardsScrollLayout);
}

// The height of the strip of reward cards; sizes other than Small and Medium share the tallest
// one.
float UILeaderboardPart::RewardsHeight(CardViewType size) {
  switch (size) {
    case CardViewType::Small: return 200;
    case CardViewType::Medium: return 260;
    default: return 325;
  }
}

void UILeaderboardPart::SetHeaderObjectVisible(bool visible) { m_header->SetActive(visible); }

// Fills a block's title and prize cards. Old cards are replaced, but the move of the rewards is
// relative, so a block should get this call once.
void UILeaderboardPart::SetRewardsAndRank(const std::vector<std::string>& rewardIds, const std::string& rank) {
  m_rankTitle->SetText(m_i18n->Get("screen.leaderboard.rank", rank));
  if (m_showRewardsBeforePlayers) {
    // One place up among its siblings, from 1 to 0 for instance; a node that is already first
    // stays there.
    if (const int place = m_rewardsObject->siblingIndex(); place > 0) m_rewardsObject->SetSiblingIndex(place - 1);
  }
  const auto children = m_rewardsContainer->children();
  // Walks a copy, because destroying a card may change the list of children under the loop.
  for (Node* card : std::vector<Node*>(children.begin(), children.end())) card->Destroy();
  // A block without prizes hides the whole strip and has no need of the height set at the end.
  if (rewardIds.empty()) {
    m_rewardsObject->SetActive(false);
    return;
  }
  m_rewardsObject->SetActive(true);
  for (const auto& id : rewardIds) {
    const auto reward = m_rewards->GetReward(id);
    // An unknown reward is skipped, as is an unknown currency below, and the remaining cards still
    // appear.
    if (!reward) continue;
    // One reward can hold several amounts, and each gets a card of its own.
    for (const auto& amount : reward->CalculateRewards(0)) {
      CardViewData data;
      data.currency = m_currencies->GetCurrency(amount.currencyId);
      if (!data.currency) continue;
      data.amountWon = ToDisplayableStringFloor(amount.currencyAmount);
      data.color = CardViewColor::FORCE_COLOR;
      data.isToShowCostumeIcon = IsCostume(*data.currency);
      auto& card = CardView::Create(*m_rewardsContainer, m_rewardCardSize, std::move(data));
      card.node().SetScale(Vec2{m_rewardsScale, m_rewardsScale});
    }
  }
  // The layout's minimum and the container get the same height, 260 for Medium cards, so that the
  // strip and its content agree. The container keeps its width.
  const float height = RewardsHeight(m_rewardCardSize);
  if (m_rewardsScrollLayout) {
    LayoutItem::Settings settings = m_rewardsScrollLayout->settings();
    settings.minHeight = height;
    m_rewardsScrollLayout->SetSettings(settings);
  }
  m_rewardsContainer->SetSize({m_rewardsContainer->ownSize().x, height});
}

// A row.

void UILeaderboardItem::Describe(Fields& f) {
  f("m_nameText", m_nameText);
  f("m_positionText", m_positionText);
  f("m_scoreText", m_scoreText);
  f("m_bottomLine", m_bottomLine);
  f("m_positionObject", m_positionObject);
  f("m_positionImage", m_positionImage);
  f("m_scoreBackground", m_scoreBackground);
  f("m_background", m_background);
  f("m_reportButton", m_reportButton);
}

void UILeaderboardItem::OnCreated() {
  // Row templates may come without a flag, and such rows cannot be reported.
  if (!m_reportButton) return;
  lifetime() += m_reportButton->onClick().Subscribe([this] {
    // A tap on the flag reports nothing yet: it asks the screen to put its shared button over the
    // flag. The screen is looked up at the tap, through the row's parents.
    if (auto* screen = node().FindInParents<UILeaderboardScreen>())
      screen->ShowReportButton(*this, m_reportButton->node());
  });
}

// Fills the row from a ranked place and takes the colors and text effects of its block, so that
// one row template serves every tier. The id and name are kept for a later report. The parts
// tested for null are optional in a template.
void UILeaderboardItem::SetValues(const std::string& playerId, const std::string& shownName, double score,
                                  bool isPlayer, const UILeaderboardPart& block) {
  m_playerId = playerId;
  m_shownName = shownName;
  m_isPlayer = isPlayer;
  m_score = score;
  ShowReportButton(m_board->MayReport(shownName, isPlayer));
  // What players have typed: its tags show as typed.
  TextFormat format = m_nameText->format();
  format.rich = false;
  m_nameText->SetFormat(format);
  m_nameText->SetText(shownName);
  m_scoreText->SetText(ToDisplayableString(score));
  if (m_positionObject) m_positionObject->SetActive(block.ShowPlayerPosition());
  // On by default; the fills switch it off afterwards for a row that closes a list or a block.
  ShowLine(true);
  if (m_background) {
    // The background marks the player's own row, so it is switched off for the others.
    m_background->SetEnabled(isPlayer);
    m_background->SetColor(block.PlayerBackground());
  }
  if (m_scoreBackground) m_scoreBackground->SetColor(block.ScoreBackground());
  if (m_positionImage && block.PositionSprite()) m_positionImage->SetSprite(block.PositionSprite());
  m_positionText->SetEffects(block.PlayerPositionTextMaterial());
  m_scoreText->SetEffects(block.PlayerScoreTextMaterial());
}

// Shows the place on the whole board, but orders the row within its own block. The row must
// already have its parent.
void UILeaderboardItem::SetPosition(int position) {
  m_position = position;
  m_positionText->SetText(std::to_string(position));
  // Within its tier's block, which holds the places after those of the blocks above.
  const int count = node().parent() ? static_cast<int>(node().parent()->children().size()) : 1;
  // Place 12 as the second row of its block gives min(12, 2) - 1, so index 1. Without the limit
  // the index would run past the children.
  node().SetSiblingIndex(std::min(position, count) - 1);
}

void UILeaderboardItem::ShowLine(bool show) {
  if (m_bottomLine) m_bottomLine->SetActive(show);
}

void UILeaderboardItem::ShowReportButton(bool show) {
  if (m_reportButton) m_reportButton->node().SetActive(show);
}

void UILeaderboardItem::OnReport() {
  // The description takes the name as an argument, so both texts are looked up here and the dialog
  // is told not to do it again.
  m_screens->Open<GenericScreen>(
      {.title = m_i18n->Get("screen.leaderboard.confirm_report.title"),
       .description = m_i18n->Get("screen.leaderboard.confirm_report.description", m_shownName),
       .useLocalizedText = false,
       // The dialog may outlive the row, which goes with every refill of the list.
       .onConfirm = lifetime().Guard([this] { Report(); }),
       .onCancel = [] {},
       .plainText = true});
}

void UILeaderboardItem::Report() {
  // Hidden before the request goes out, so the same row cannot send a second one meanwhile; a
  // failure brings the flag back.
  ShowReportButton(false);
  m_board->Report(
      lifetime(), m_playerId, m_shownName,
      [this] {
        m_floatingTexts->Create({.text = m_i18n->Get("floating_text.report_nicknames_success"), .speed = 0.6f});
      },
      [this] {
        ShowReportButton(true);
        m_floatingTexts->Create({.text = m_i18n->Get("floating_text.report_nicknames_failed"), .speed = 0.6f});
      });
}

// The screen.

void UILeaderboardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_otherRow", m_otherRow);
  // This key fills the template. The member called m_playerRow is the live row, which FillCrewList
  // sets.
  f("m_playerRow", m_playerRowTemplate);
  f("m_tierTemplates", m_tierTemplates);
  f("m_friendsTierTemplate", m_friendsTierTemplate);
  f("m_namesFile", m_namesFile);
  f("m_scrollView", m_scrollView);
  f("m_crewTitle", m_crewTitle);
  f("m_topInfo", m_topInfo);
  f("m_topInfoText", m_topInfoText);
  f("m_crewContent", m_crewContent);
  f("m_crewList", m_crewList);
  f("m_loading", m_loading);
  f("m_crewTab", m_crewTab);
  f("m_crewTabImage", m_crewTabImage);
  f("m_friendsList", m_friendsList);
  f("m_friendsContent", m_friendsContent);
  f("m_friendsLoadingText", m_friendsLoadingText);
  f("m_friendsTab", m_friendsTab);
  f("m_friendsTabImage", m_friendsTabImage);
  f("m_facebookLoginButton", m_facebookLoginButton);
  f("m_facebookLoginInfo", m_facebookLoginInfo);
  f("m_selectedTabColor", m_selectedTabColor);
  f("m_deselectedTabColor", m_deselectedTabColor);
  f("m_scrollToTarget", m_scrollToTarget);
  f("m_reportContainer", m_reportContainer);
  f("m_reportButton", m_reportButton);
}

void UILeaderboardScreen::OnInit() {
  OnClick(m_crewTab, [this] { SelectTab(true); });
  OnClick(m_friendsTab, [this] { SelectTab(false); });
  HideReportButton();
  OnClick(m_reportButton, [this] { OnReportButtonClick(); });
  // It would stay where the row was.
  lifetime() += m_scrollView->onValueChanged().Subscribe([this](Vec2) {
    if (m_reportContainer->activeSelf()) HideReportButton();
  });

  // One canvas layer and one inset of the list serve every content.
  const auto tiers = m_board->Tiers();
  const auto lastRewarded = LeaderboardModel::LastRewardedPosition(tiers);
  m_topInfo->SetActive(lastRewarded.has_value());
  if (lastRewarded) m_topInfoText->SetText(m_i18n->Get("screen.leaderboard.max_position_rewarded", *lastRewarded));
  for (const BoardTier& tier : tiers) CreateBlock(tier);
  // FillCrewList shows a block when its first row arrives, so tiers that no player has reached
  // stay hidden.
  for (auto& block : m_blocks) block.part->Show(false);
  m_board->LoadNames(m_namesFile);
}

std::string UILeaderboardScreen::GetRandomPlayerName(const std::string& playerId, std::vector<int>& used) const {
  return m_board->GetRandomPlayerName(playerId, used);
}

// Moves the shared button to a row's flag and remembers the row. A tap on another flag simply
// moves it there.
void UILeaderboardScreen::ShowReportButton(UILeaderboardItem& row, const Node& at) {
  m_reportContainer->SetActive(true);
  // Its right edge on the flag's, so that it stands over the flag and reaches back over the score.
  const Rect flag = at.worldRect();
  m_reportButton->node().SetWorldPosition({flag.max.x, flag.center().y});
  m_reportedRow = &row;
  // Makes OnFrame pass over the next frame before it starts to look for presses elsewhere.
  m_reportButtonSettled = false;
}

void UILeaderboardScreen::OnReportButtonClick() {
  // Copied first, because HideReportButton clears m_reportedRow.
  const Handle<UILeaderboardItem> row = m_reportedRow;
  HideReportButton();
  if (row) row->OnReport();
}

void UILeaderboardScreen::HideReportButton() {
  m_reportContainer->SetActive(false);
  m_reportedRow = nullptr;
}

// Closes the report button when a press begins anywhere else.
void UILeaderboardScreen::OnFrame() {
  if (!m_reportContainer->activeSelf()) return;
  // False on the first frame after the button appears, which sets the flag and leaves; pointers
  // are looked at from the second frame on.
  if (!std::exchange(m_reportButtonSettled, true)) return;
  const Input& input = app().input();
  for (const Pointer& pointer : input.pointers()) {
    if (!pointer.pressed) continue;
    // Goes by where the press began, not by where the pointer is now. A press that hits no control
    // closes the button too.
    const Node* pressed = input.TargetAt(pointer.pressPosition).control;
    if (!pressed || !pressed->IsWithin(m_reportButton->node())) return HideReportButton();
  }
}

// Makes the block for a tier from the template whose name equals the tier's resource. A tier
// without a template gets no block, and its places fall to the next block that reaches far enough.
void UILeaderboardScreen::CreateBlock(const BoardTier& tier) {
  const auto found =
      std::ranges::find_if(m_tierTemplates, [&](const TemplateRef& t) { return t && t->name() == tier.resource; });
  if (found == m_tierTemplates.end()) {
    LogError("[UILeaderboardScreen].[OnInit] Could not find Leaderboard Part Template for resource id: {0} !",
             tier.resource);
    LogError("[UILeaderboardScreen].[OnInit] Could not find Leaderboard Part for resource id: {0} !", tier.resource);
    return;
  }
  auto& part = (*found)->Instantiate<UILeaderboardPart>(*m_crewContent);
  // Blocks have to be added in the order of their last places, since FillCrewList takes the first
  // one that fits.
  m_blocks.push_back({tier.lastPosition, &part});
  part.SetRewardsAndRank(tier.rewardIds, tier.rank);
}

// Every showing starts on the group's tab and asks for new scores, as hiding has dropped the old
// rows.
void UILeaderboardScreen::OnBeforeShow() {
  SelectTab(true);
  LoadCrewList();
  SetupFriendsTab();
}

void UILeaderboardScreen::OnAfterHide() {
  ClearCrewList();
  // Ready for the next showing, which would otherwise begin with an empty list and no sign of
  // loading.
  m_loading->SetActive(true);
}

// Only switches which list is visible; loading goes on in either, whatever tab is selected.
void UILeaderboardScreen::SelectTab(bool crew) {
  m_crewTabImage->SetColor(crew ? m_selectedTabColor : m_deselectedTabColor);
  m_friendsTabImage->SetColor(crew ? m_deselectedTabColor : m_selectedTabColor);
  m_crewList->SetActive(crew);
  m_friendsList->SetActive(!crew);
}

void UILeaderboardScreen::LoadCrewList() {
  HideReportButton();
  // A request from an earlier showing may still be running. Its answer will fill the list, so no
  // second one is sent.
  if (m_loadingCrew) return;
  m_loadingCrew = true;
  m_loading->SetActive(true);
  const std::string key = m_board->GroupKey();
  // Testers see the whole key, others its first six characters: "abcdefgh" gives "abcdef". A
  // shorter key is used as it is.
  m_crewTitle->SetText(m_board->ShowsIds() ? key
                                           : m_i18n->Get("screen.leaderboard.crew",
                                                         key.substr(0, std::min<std::size_t>(6, key.size()))));
  m_board->FetchGroup(
      lifetime().Guard([this](const std::vector<veltrane::Score>* scores) {
        ClearCrewList();
        // Copied because the rows are made a frame later, when the pointer may no longer hold. A
        // null answer becomes an empty list, to which RankGroup still adds the player.
        std::vector<veltrane::Score> copy = scores ? *scores : std::vector<veltrane::Score>{};
        // The screen and the scores go in as parameters, which the coroutine keeps in its own
        // frame. Captures would be lost with the lambda, which is gone before the routine resumes.
        StartRoutine([](UILeaderboardScreen* self, std::vector<veltrane::Score> rows) -> Routine {
          co_await NextFrame();
          self->FillCrewList(std::move(rows));
        }(this, std::move(copy)));
      }),
      lifetime().Guard([this](const veltrane::VeltraneError* error) {
        // Lowered before the check for a hidden screen, or the next showing could not load.
        m_loadingCrew = false;
        LogWarning("[UILeaderboardScreen].[OnGetLeaderboardPlayersError] Error getting leaderboard scores: {0}",
                   error ? error->message : "");
        if (!IsShown()) return;
        m_screens->Open<GenericScreen>({.title = "screen.leaderboard.error_loading_title",
                                        .description = "screen.leaderboard.error_loading_description",
                                        .onConfirm = [this] { Hide(); }});
      }));
}

// Drops the rows but keeps the blocks, hidden, for the next fill. The scroll is stopped first, as
// its target was the row that is about to go.
void UILeaderboardScreen::ClearCrewList() {
  HideReportButton();
  m_scrollTween.Kill();
  m_scrollToTarget->HideArrows();
  for (auto& block : m_blocks) block.part->Show(false);
  for (auto& row : m_crewRows) {
    // A row may have gone already, so each handle is tested.
    if (row) row->node().Destroy();
  }
  m_crewRows.clear();
  m_playerRow = nullptr;
}

UILeaderboardItem& UILeaderboardScreen::AddRow(Node& parent, const BoardPlace& place, int position,
                                               const UILeaderboardPart& block) {
  // Without a template of its own, the player's row looks like any other.
  const TemplateRef& kind = place.isPlayer && m_playerRowTemplate ? m_playerRowTemplate : m_otherRow;
  auto& row = kind->Instantiate<UILeaderboardItem>(parent);
  row.SetValues(place.score.playerId, m_board->ShownName(place), place.value, place.isPlayer, block);
  row.SetPosition(position);
  return row;
}

// Spreads the ranked scores over the blocks, then reports the player's place and sets up the
// scroll to that row.
void UILeaderboardScreen::FillCrewList(std::vector<veltrane::Score> scores) {
  // The screen may have been hidden during the frame of waiting. Lowering the flag lets the next
  // showing load again.
  if (!IsShown()) {
    m_loadingCrew = false;
    return;
  }
  const auto ranked = m_board->RankGroup(std::move(scores));
  for (int i = 0; i < static_cast<int>(ranked.size()); ++i) {
    // `i` counts from 0, so place i + 1 belongs to the first block whose last place is at least
    // that. With blocks ending at 1 and 3, i = 2 is place 3 and fits the second; i = 3 moves on to
    // the next.
    const auto block = std::ranges::find_if(m_blocks, [&](const Block& b) { return b.maxPlayerPosition > i; });
    // Places are ascending, so once none fits, no later one will.
    if (block == m_blocks.end()) break;
    block->part->Show(true);
    auto& row = AddRow(block->part->ContentContainer(), ranked[i], i + 1, *block->part);
    const bool lastOfList = i + 1 == static_cast<int>(ranked.size());
    const bool lastOfBlock = i + 1 == block->maxPlayerPosition;
    // The line parts two rows, so the last row of a block or of the list has none.
    row.ShowLine(!lastOfList && !lastOfBlock);
    m_crewRows.emplace_back(&row);
    if (ranked[i].isPlayer) m_playerRow = &row;
  }
  m_loading->SetActive(false);
  // Without a row for the player there is no place to pass on, and the last one stands.
  if (m_playerRow) m_board->SetFamilyPlace(m_playerRow->Position());
  m_scrollToTarget->HideArrows();
  if (m_playerRow) FollowPlayerRow();
  StartRoutine(ScrollToPlayerSoon());
  m_loadingCrew = false;
}

Routine UILeaderboardScreen::ScrollToPlayerSoon() {
  // The player's row is looked up after the wait, so a list cleared in the meantime ends in a
  // scroll that does nothing.
  co_await Frames(10);
  ScrollToPlayer();
}

// The family's row comes to the middle of the list, or as near as the list's ends let it.
void UILeaderboardScreen::ScrollToPlayer() {
  constexpr float kSeconds = 0.5f;
  if (!m_playerRow) return;
  // Normalized positions run from 0 to 1, and centering a row near an end can ask for more: 1.2
  // becomes 1.
  const float target = std::clamp(m_scrollView->PositionCentering(m_playerRow->node()).y, 0.0f, 1.0f);
  // Gives the arrow the same scroll to run, so a tap on it works out the target anew.
  m_scrollToTarget->SetCallbackAndTargetPos([this] { ScrollToPlayer(); }, target);
  // Holds the list itself and tests it at each step, in case the view goes before the tween does.
  const auto set = [list = m_scrollView](float at) {
    if (list) list->SetVerticalNormalizedPosition(at);
  };
  // Two tweens at once would pull the list to different places.
  m_scrollTween.Kill();
  m_scrollTween = app()
                      .tweens()
                      .Between(lifetime(), m_scrollView->verticalNormalizedPosition(), target, kSeconds, set)
                      .SetEase(Ease::InOutSine)
                      .OnComplete([this, set, target] {
                        set(target);
                        m_scrollToTarget->HideArrows();
                      });
}

// Shows an arrow towards the player's row while it is scrolled out of view, and hides it when the
// row returns.
void UILeaderboardScreen::FollowPlayerRow() {
  // Starts as seen, so the arrow appears at the first scroll event that finds the row out of view.
  m_playerRowSeen = true;
  const auto follow = [this] {
    if (!m_playerRow) return;
    // Seen while at least half of it shows.
    const Rect row = m_playerRow->node().worldRect();
    const bool seen = row.Intersection(m_scrollView->viewport().worldRect()).size().y >= row.size().y / 2;
    // Acts on a change alone; otherwise every step of a scroll would show or hide the arrow again.
    if (seen == std::exchange(m_playerRowSeen, seen)) return;
    if (seen) {
      m_scrollToTarget->HideArrows();
    } else {
      m_scrollToTarget->ShowArrow(m_scrollView->verticalNormalizedPosition());
    }
  };
  // Goes with the row, at the next clearing of the list.
  m_playerRow->lifetime() += m_scrollView->onValueChanged().Subscribe([follow](Vec2) { follow(); });
}

// Picks one of three states: no tab at all, the friends' list for a signed-in player, or the
// sign-in button with an empty list.
void UILeaderboardScreen::SetupFriendsTab() {
  if (!m_board->HasFriendsTab()) {
    m_friendsTab->node().SetActive(false);
    return;
  }
  m_friendsTab->node().SetActive(true);
  if (m_board->IsSignedInForFriends()) return LoadFriends();
  // Rows from an earlier signed-in visit must not stay behind the sign-in button.
  for (auto& row : m_friendRows) {
    if (row) row->node().Destroy();
  }
  m_friendRows.clear();
  m_friendsLoadingText->node().SetActive(false);
  m_facebookLoginButton->node().SetActive(true);
  if (m_facebookLoginInfo) m_facebookLoginInfo->SetActive(true);
  // The first callback loads the list. The second signs out and comes back here, which resets the
  // tab to the sign-in button.
  m_facebookLoginButton->Setup([this] { LoadFriends(); },
                               [this] {
                                 m_board->SignOutOfFriends();
                                 SetupFriendsTab();
                               });
  // Lowered so that LoadFriends, called after a sign-in, is not turned away.
  m_loadingFriends = false;
  if (m_friendsBlock) m_friendsBlock->Show(false);
}

void UILeaderboardScreen::LoadFriends() {
  // One request at a time; FillFriends or the failure callback lowers the flag again.
  if (m_loadingFriends) return;
  m_loadingFriends = true;
  m_friendsLoadingText->node().SetActive(true);
  m_friendsLoadingText->SetText(m_i18n->Get("screen.leaderboard.loading_friends"));
  m_facebookLoginButton->node().SetActive(false);
  if (m_facebookLoginInfo) m_facebookLoginInfo->SetActive(false);
  for (auto& row : m_friendRows) {
    if (row) row->node().Destroy();
  }
  m_friendRows.clear();
  if (m_friendsBlock) m_friendsBlock->Show(false);
  m_board->FetchFriends(lifetime().Guard([this](const std::vector<veltrane::Score>& scores) {
    // As in the group's list, the rows wait a frame and the scores travel as a parameter of the
    // routine.
    StartRoutine([](UILeaderboardScreen* self, std::vector<veltrane::Score> rows) -> Routine {
      co_await NextFrame();
      self->FillFriends(std::move(rows));
    }(this, scores));
  }),
                        lifetime().Guard([this](const veltrane::VeltraneError*) {
                          m_loadingFriends = false;
                          // The text takes the place of the loading message and stays until the
                          // next load.
                          m_friendsLoadingText->SetText(m_i18n->Get("screen.leaderboard.loading_friends_error"));
                        }));
}

void UILeaderboardScreen::FillFriends(std::vector<veltrane::Score> scores) {
  // Made at the first fill and reused later. Friends win nothing, so the block has no header, and
  // the empty reward list hides its strip.
  if (!m_friendsBlock) {
    m_friendsBlock = &m_friendsTierTemplate->Instantiate<UILeaderboardPart>(*m_friendsContent);
    m_friendsBlock->SetHeaderObjectVisible(false);
    m_friendsBlock->SetRewardsAndRank({}, "");
  }
  m_friendsBlock->Show(true);
  const auto ranked = m_board->RankFriends(std::move(scores));
  for (int i = 0; i < static_cast<int>(ranked.size()); ++i) {
    auto& row = AddRow(m_friendsBlock->ContentContainer(), ranked[i], i + 1, *m_friendsBlock);
    // SetValues may have shown the flag, so it is hidden after AddRow: names are not reported from
    // this list.
    row.ShowReportButton(false);
    row.ShowLine(i + 1 < static_cast<int>(ranked.size()));
    m_friendRows.emplace_back(&row);
  }
  // A single row keeps the text line, now with an invitation; for any other count the line is
  // hidden.
  if (m_friendRows.size() == 1) {
    m_friendsLoadingText->SetText(m_i18n->Get("screen.leaderboard.invite_friends"));
  } else {
    m_friendsLoadingText->node().SetActive(false);
  }
  m_loadingFriends = false;
}

}  // namespace qf::game
