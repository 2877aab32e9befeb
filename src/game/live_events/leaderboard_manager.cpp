/*
 * Counts an event's score on the device and reads the rest of the board from the back end. Start
 * decides whether the running content has a board; if so, it folds in gains recorded during
 * loading, subscribes to idle currency changes and asks for the group's players. A good answer
 * stores the board's key and scores, and ContinueInitialization then registers the synced
 * attributes; a failed one disables the board. Places are ranked on scores foretold from those
 * attributes, and the place picks the prize tier. Looking at an edition also notes its content and
 * attribute names, which must happen before the score key or attributes are used.
 */
#include "game/live_events/leaderboard_manager.h"

#include <algorithm>

#include "base/log.h"
#include "base/random.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/active_content.h"
#include "game/save/event_attributes.h"
#include "game/save/save_game_listener.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/social/facebook_sdk_manager.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// The board key, place and claimed flag are stored under fixed names, so they carry over from one
// edition to the next until overwritten. The score is different: ScoreKey puts the edition into
// its name.
constexpr std::string_view kLeaderboardKey = "player_leaderboard";
constexpr std::string_view kPositionKey = "player_leaderboard_position";
constexpr std::string_view kClaimedKey = "player_leaderboard_reward_claimed";
constexpr std::string_view kDebugKey = "leaderboard_debug_enabled";
constexpr std::string_view kFakePlayersKey = "leaderboard_debug_fake_players";
constexpr std::string_view kFakeAmountKey = "leaderboard_fake_players_amount";

bool HasDefinitions(const veltrane::Event& edition) { return !edition.leaderboardDefinitions.empty(); }

veltrane::VeltraneError ErrorWith(std::string message) {
  veltrane::VeltraneError error;
  error.message = std::move(message);
  return error;
}

}  // namespace

void LeaderboardRewardsData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("isContentSpecific", isContentSpecific);
  f("contentId", contentId);
  f("resource", resource);
  f("position", position);
  f("rewardIds", rewardIds);
}

// The controller shares ownership of this data instead of copying it, so the data must already be
// held by a shared pointer when this is called.
std::shared_ptr<cranwork::IEntityController> LeaderboardRewardsData::Create(cranwork::DependencyContainer&) const {
  return std::make_shared<LeaderboardRewards>(
      std::dynamic_pointer_cast<const LeaderboardRewardsData>(shared_from_this()));
}

// Stopping first drops an earlier subscription and its gains, so a second call starts afresh and
// no gain is recorded twice. Changes of every currency are kept, losses too;
// LeaderboardManager::Start picks out the idle currency and AddScore drops what is not a gain.
void LeaderboardOfflineScoreTracker::Initialize(cranwork::IEventManager& events) {
  StopTracking();
  m_lifetime += events.Subscribe<cranwork::CurrencyChangedEvent>([this](const cranwork::CurrencyChangedEvent& event) {
    m_gains.push_back({event.currency(), event.difference});
  });
}

void LeaderboardOfflineScoreTracker::StopTracking() {
  m_lifetime.End();
  m_gains.clear();
}

LeaderboardManager::LeaderboardManager(Container& container) : Injectable(container) { Start(); }

// One of the attributes captures this manager to read its score, so none may stay registered after
// it is gone. When ContinueInitialization never got as far as registering, the weak pointer is
// empty and there is nothing to undo.
LeaderboardManager::~LeaderboardManager() {
  if (const auto listener = m_saveGameListener.lock()) {
    for (const auto& attribute : m_attributes) listener->RemoveSyncedAttribute(*attribute);
  }
}

void LeaderboardManager::Start() {
  auto* tracker = container().TryResolve<LeaderboardOfflineScoreTracker>();
  // This check must come before the score is touched: on its way it notes the current edition's
  // content, from which ScoreKey builds the name that GetPlayerScore and AddScore use.
  if (IsToInitializeLeaderboard()) {
    m_idleCurrency = m_currencyService->IdleCurrency();
    if (m_idleCurrency) {
      // Gains heard before a score was ever kept belong to no edition yet: they are not counted.
      if (tracker && GetPlayerScore() > 0) {
        for (const auto& gain : tracker->GetOfflineEarnings()) {
          if (gain.currency == m_idleCurrency) AddScore(gain.difference);
        }
      }
      // The recorded gains are added before this subscription starts, and the tracker is stopped
      // only at the end of the method. Stopping it clears its list, so doing that earlier would
      // lose the gains made while loading.
      m_lifetime += m_events->Subscribe<cranwork::CurrencyChangedEvent>(
          [this](const cranwork::CurrencyChangedEvent& event) { AddScore(event.difference); }, m_idleCurrency);
    }
    TryInitializeLeaderboard(CurrentEdition());
  } else {
    m_leaderboardEnabled = false;
    SetRewardsClaimed(false);
  }
  if (tracker) tracker->StopTracking();
}

bool LeaderboardManager::IsLeaderboardVisible() const { return m_settings->Get("event_leaderboard_visible", true); }

// The two switches have opposite defaults: with neither setting present, the board is shown but
// GetLeaderboardRewards returns no tiers.
bool LeaderboardManager::IsLeaderboardRewardsEnabled() const {
  return m_settings->Get("event_leaderboard_reward_enabled", false);
}

bool LeaderboardManager::EventEditionHasLeaderboard(const veltrane::Event* edition) const {
  if (!edition) return false;
  // Written even when the edition has no board, and from a const method, which is why the field is
  // mutable. A null edition leaves the previous content in place.
  m_currentEventId = edition->content;
  return HasDefinitions(*edition);
}

bool LeaderboardManager::IsToInitializeLeaderboard() const {
  if (!IsLeaderboardVisible() || m_content->staticDataId() == MAIN_GAME_CONTENT_ID) return false;
  return EventEditionHasLeaderboard(CurrentEdition());
}

// The flag alone is not enough: TryInitializeLeaderboard raises it before the back end has
// answered. The key is stored by OnLeaderboards, so a family that has never received a board stays
// disabled here.
bool LeaderboardManager::IsLeaderboardEnabled() const {
  return m_leaderboardEnabled && !GetPlayerLeaderboardKey().empty();
}

// A null edition is not rejected here; unless the cache answers first, GetLeaderboardPlayers
// reports it as a failure, which disables the board again. Each caller's own callback runs after
// the state has been updated, so it already sees the result.
void LeaderboardManager::TryInitializeLeaderboard(const veltrane::Event* edition, std::function<void()> onSuccess,
                                                  FailureCallback onError) {
  m_leaderboardEnabled = true;
  GetLeaderboardPlayers(
      edition,
      [this, onSuccess = std::move(onSuccess)](const std::vector<veltrane::Score>*) {
        ContinueInitialization();
        if (onSuccess) onSuccess();
      },
      [this, onError = std::move(onError)](const veltrane::VeltraneError* error) {
        DisableLeaderboard();
        if (onError) onError(error);
      });
}

void LeaderboardManager::TryInitializeCurrentLeaderboard(Action onSuccess, Action onError) {
  TryInitializeLeaderboard(CurrentEdition(), std::move(onSuccess),
                           [onError = std::move(onError)](const veltrane::VeltraneError*) {
                             if (onError) onError();
                           });
}

void LeaderboardManager::ContinueInitialization() {
  if (!IsLeaderboardEnabled()) return;
  Container& scene = container();
  const auto score = [this] { return GetPlayerScore(); };
  // The second attribute takes the score as a function rather than a number, so it can ask for the
  // current total instead of the one at registration.
  m_attributes = {
      std::make_shared<CurrencyPerSecondsAttribute>(scene), std::make_shared<CurrencyAmountAttribute>(scene, score),
      std::make_shared<BoostExpirationDateAttribute>(scene), std::make_shared<EventTimestampPlayerAttribute>(scene)};
  m_saveGameListener = scene.Resolve<cranwork::DependencyContainer>().ResolveShared<SaveGameListener>();
  if (const auto listener = m_saveGameListener.lock()) {
    for (const auto& attribute : m_attributes) listener->AddSyncedAttribute(attribute);
  }
  // Until this runs the delay is 0 and both caches count as expired, so a retry after a failed
  // first read goes straight to the back end.
  m_updateDelay = m_settings->Get("event_leaderboard_update_delay", 5.0f);
  AddFakePlayers();
}

void LeaderboardManager::DisableLeaderboard() {
  m_leaderboardEnabled = false;
  SetRewardsClaimed(false);
}

double LeaderboardManager::GetPlayerScore() const { return m_prefs->Get(ScoreKey(), 0.0); }

// Written as a negated comparison so that NaN is refused along with zero and losses. From a score
// of 100, a gain of 50 stores 150, and spending 30 afterwards leaves it at 150.
void LeaderboardManager::AddScore(double difference) {
  if (!(difference > 0)) return;
  m_prefs->Set(ScoreKey(), GetPlayerScore() + difference);
}

void LeaderboardManager::GetLeaderboardPlayers(const veltrane::Event* edition,
                                               std::function<void(const std::vector<veltrane::Score>*)> onSuccess,
                                               FailureCallback onFailure) {
  // With a delay of 5 minutes, a read at 12:00 is served from the cache at 12:04, and at exactly
  // 12:05 the back end is asked again. This comes before the null check, so a missing edition goes
  // unnoticed while the cache is fresh.
  if (m_lastUpdateTime + static_cast<Millis>(m_updateDelay * kMinute) > DeviceNow()) {
    if (onSuccess) onSuccess(m_scores ? &*m_scores : nullptr);
    return;
  }
  if (!edition) {
    constexpr std::string_view kNoEdition = "[LeaderboardManager].[GetLeaderboardPlayers] [eventDTO] was null!";
    LogError(kNoEdition);
    return FailLeaderboards(ErrorWith(std::string(kNoEdition)), onFailure);
  }
  // The attribute names must be set before the answer arrives, because the fake players and the
  // foretold scores look up values by them.
  NoteEdition(*edition);
  m_sdk->leaderboards()
      .GetLeaderboardsByEvent(m_lifetime, edition->id)
      .OnSuccess([this, onSuccess, onFailure](const veltrane::api::GetEventLeaderboards::Response& response) {
        OnLeaderboards(response, onSuccess, onFailure);
      })
      .OnFailure([this, onFailure](const veltrane::VeltraneError& error) { FailLeaderboards(error, onFailure); });
}

void LeaderboardManager::OnLeaderboards(const veltrane::api::GetEventLeaderboards::Response& response,
                                        const std::function<void(const std::vector<veltrane::Score>*)>& onSuccess,
                                        const FailureCallback& onFailure) {
  const auto& boards = response.leaderboards;
  if (boards.size() > 1) {
    LogError("[{0}].[{1}] Did not expect {2} different leaderboards!", "LeaderboardManager",
             "OnGetLeaderboardsByEventSuccess", boards.size());
  }
  // The old scores are dropped before the answer is examined, so an answer without a board leaves
  // no stale list behind. The key is stored ahead of the success callback because
  // ContinueInitialization does nothing while the key is empty.
  m_scores.reset();
  if (!boards.empty()) {
    SetPlayerLeaderboardKey(boards.front().key);
    m_scores = boards.front().scores;
    m_lastUpdateTime = DeviceNow();
    if (m_scores) {
      if (!m_names.timestamp.empty()) AddFakePlayers();
      if (onSuccess) onSuccess(&*m_scores);
      return;
    }
  }
  LogError(
      "[LeaderboardManager].[OnGetLeaderboardsByEventSuccess] was called with null scores, if the event does not have "
      "Leaderboard GetLeaderboardPlayers should not have been called!");
  // The board is switched off here as well as in the failure callback of TryInitializeLeaderboard,
  // since GetLeaderboardPlayers can also be called directly with a callback that does not do it.
  m_leaderboardEnabled = false;
  SetRewardsClaimed(false);
  if (auto* menu = container().TryResolve<UIMenuButtons>()) {
    if (auto* tab = menu->GetUiMenuButton(MenuTab::LEADERBOARD)) tab->ForceLock();
  }
  if (onFailure) onFailure(nullptr);
}

// Leaves the cached scores, the enabled flag and the time of the last read untouched, so the next
// call may ask again without waiting out the delay.
void LeaderboardManager::FailLeaderboards(const veltrane::VeltraneError& error, const FailureCallback& onFailure) {
  LogError("[LeaderboardManager].[OnGetLeaderboardsByEventError] Error getting leaderboards: {0}", error.message);
  if (onFailure) onFailure(&error);
}

// Tops the list up to the wanted size, so a second call on the same list adds nothing. With 3 real
// players and 5 wanted, it adds fake_3 and fake_4.
void LeaderboardManager::AddFakePlayers() {
  const int wanted = GetFakePlayersAmount();
  if (!m_scores || m_scores->empty() || !GetLeaderboardDebugFakePlayers()) return;
  const int real = static_cast<int>(m_scores->size());
  if (real >= wanted) return;
  Random& random = container().app().random();
  for (int i = real; i < wanted; ++i) {
    // The range stays at the real count, so fakes are not modelled on other fakes. This reference
    // is invalid once push_back grows the list, so everything needed from it is copied into the
    // fake first.
    const veltrane::Score& model = (*m_scores)[static_cast<std::size_t>(random.Range(0, real))];
    veltrane::Score fake{.playerId = "fake_" + model.playerId,
                         .nickname = Format("fake_{0}", i),
                         .leaderboardKey = model.leaderboardKey,
                         .attributes = model.attributes};
    // Spreads the copies by up to a tenth either way: an amount of 1000 ends up between 900 and
    // 1100.
    if (auto* amount = fake.attributes.Find(m_names.amount)) *amount *= random.Range(0.9f, 1.1f);
    m_scores->push_back(std::move(fake));
  }
}

double LeaderboardManager::GetCalculatedScore(const veltrane::Score* score, Millis timestamp) const {
  if (!score) return 0;
  const auto& values = score->attributes;
  const double* amount = values.Find(m_names.amount);
  const double* perSecond = values.Find(m_names.perSecond);
  const double* measured = values.Find(m_names.timestamp);
  const double* boost = values.Find(m_names.boost);
  if (!amount || !perSecond || !measured || !boost) return 0;
  // Example: 10 per second, an amount of 500, synced 60 seconds before the timestamp with 20
  // seconds of boost left gives 600 + 500 + 200 = 1300. A boost of 90 seconds is cut to the 60
  // that have passed, giving 1700. A timestamp earlier than the sync counts as no time passed,
  // leaving 500.
  const auto since = static_cast<Millis>(*measured);
  const double elapsed = std::max(static_cast<double>(timestamp - since) / kSecond, 0.0);
  const double boosted = std::max(std::min(*boost / kSecond, elapsed), 0.0);
  return *perSecond * elapsed + *amount + *perSecond * boosted;
}

void LeaderboardManager::CalculatePlayerPosition(const std::vector<veltrane::Score>* scores, Millis timestamp) {
  if (!scores) {
    LogError(
        "[LeaderboardManager].[CalculatePlayerPosition] was called with null scores, if the event does not have "
        "Leaderboard this should not have been called!");
  }
  std::vector<const veltrane::Score*> ranked;
  if (scores) {
    for (const auto& score : *scores) ranked.push_back(&score);
  }
  std::vector<std::pair<double, const veltrane::Score*>> foretold;
  for (const auto* score : ranked) foretold.emplace_back(GetCalculatedScore(score, timestamp), score);
  // The sort is stable, so equal scores keep the order of the given list. With 1300, 1700 and
  // 1300, where the family is the last entry, the family gets place 3.
  std::stable_sort(foretold.begin(), foretold.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  const auto& player = m_sdk->player().player();
  const std::string playerId = player ? player->playerId : "";
  for (std::size_t i = 0; i < foretold.size(); ++i) {
    if (foretold[i].second->playerId == playerId) return SetPlayerPosition(static_cast<int>(i) + 1);
  }
  // A place that the family does not hold would win another's prize: it has none.
  LogError("[LeaderboardManager].[CalculatePlayerPosition] Could not find player on scores list!");
  SetPlayerPosition(0);
}

std::vector<std::shared_ptr<LeaderboardRewards>> LeaderboardManager::GetLeaderboardRewards(
    const veltrane::Event* edition) {
  if (!IsLeaderboardRewardsEnabled() || !EventEditionHasLeaderboard(edition)) return {};
  std::vector<std::shared_ptr<LeaderboardRewards>> tiers;
  // Tiers of all contents are loaded and then filtered. The edition can be dereferenced here
  // because the check above has already turned a null one away.
  for (auto& tier : m_loader->LoadAllEntitiesOfType<LeaderboardRewards, LeaderboardRewardsData>()) {
    if (tier && tier->data().contentId == edition->content) tiers.push_back(std::move(tier));
  }
  std::stable_sort(tiers.begin(), tiers.end(),
                   [](const auto& a, const auto& b) { return a->data().position < b->data().position; });
  return tiers;
}

std::vector<std::string> LeaderboardManager::GetLeaderboardRewardsAtPosition(const veltrane::Event* edition,
                                                                             int place) {
  if (place < 1) return {};
  // Relies on the tiers being sorted by position, so the first that reaches the place is the
  // narrowest. With tiers at 1, 3 and 10, place 2 gets the tier at 3, and place 11 gets nothing.
  for (const auto& tier : GetLeaderboardRewards(edition)) {
    if (tier->data().position >= place) return tier->data().rewardIds;
  }
  return {};
}

std::vector<std::string> LeaderboardManager::GetPlayerRewardsIds(const veltrane::Event* edition) {
  return GetLeaderboardRewardsAtPosition(edition, GetPlayerPosition());
}

void LeaderboardManager::GetLeaderboardFriends(ScoresCallback onSuccess, FailureCallback onFailure) {
  const auto& friends = m_facebook->UserFriends;
  // A request goes out only when there are friends and the delay has passed; otherwise the last
  // list is answered at once.
  if (!friends.empty() && m_lastFriendsUpdateTime + static_cast<Millis>(m_updateDelay * kMinute) <= DeviceNow()) {
    const veltrane::Event* edition = CurrentEdition();
    if (!edition) {
      constexpr std::string_view kNoEdition = "[LeaderboardManager].[GetLeaderboardFriends] [eventDTO] was null!";
      LogError(kNoEdition);
      return FailFriends(std::string(kNoEdition), onFailure);
    }
    std::vector<veltrane::SocialMediaDTO> identities;
    for (const FriendData& buddy : friends) {
      if (!IsBlank(buddy.ID)) identities.emplace_back(buddy.ID, buddy.SocialMediaPlatform);
    }
    // The family's own identity is sent along with the friends', so its synced numbers come back
    // in the same answer.
    if (!IsBlank(m_facebook->UserID)) {
      identities.emplace_back(m_facebook->UserID, veltrane::SocialMediaPlatform::FACEBOOK);
    }
    NoteEdition(*edition);
    m_sdk->attributes()
        .GetAttributesBySocialMedias(m_lifetime, identities,
                                     {m_names.timestamp, m_names.perSecond, m_names.amount, m_names.boost})
        .OnSuccess([this, onSuccess](const std::vector<veltrane::SocialMediaLeaderboardScoreDTO>& records) {
          OnFriendsAttributes(records, onSuccess);
        })
        .OnFailure([this, onFailure](const veltrane::VeltraneError& error) { FailFriends(error.message, onFailure); });
    return;
  }
  if (!onSuccess) return;
  if (m_friendScores.empty()) m_friendScores = {OwnEntry()};
  onSuccess(m_friendScores);
}

void LeaderboardManager::OnFriendsAttributes(const std::vector<veltrane::SocialMediaLeaderboardScoreDTO>& records,
                                             const ScoresCallback& onSuccess) {
  // Set only on an answer, so after a failure the next call with friends asks again at once.
  m_lastFriendsUpdateTime = DeviceNow();
  std::vector<veltrane::Score> board;
  bool hasOwn = false;
  for (const auto& record : records) {
    // Four names were requested, so a shorter record lacks a number that the foretold score needs.
    // The check also guarantees that reading the first attribute below is valid.
    if (record.attributes.size() < 4) {
      LogWarning("[{0}].[{1}] Did not receive proper amount of attributes for player:{2} - {3}", "LeaderboardManager",
                 "OnGetLeaderboardFriendsSuccess", static_cast<int>(record.socialMediaPlatform), record.socialId);
      continue;
    }
    veltrane::Score entry;
    if (record.socialId == m_facebook->UserID) {
      entry = OwnEntry();
      hasOwn = true;
    } else {
      const auto& friends = m_facebook->UserFriends;
      const auto buddy = std::ranges::find_if(friends, [&](const FriendData& candidate) {
        return candidate.ID == record.socialId && candidate.SocialMediaPlatform == record.socialMediaPlatform;
      });
      if (buddy == friends.end() || IsBlank(buddy->Name)) {
        LogError("[{0}].[{1}] Could not find friend or friend name is empty. SocialId={2} Platform={3}.",
                 "LeaderboardManager", "OnGetLeaderboardFriendsSuccess", record.socialId,
                 static_cast<int>(record.socialMediaPlatform));
        continue;
      }
      entry = veltrane::Score{.playerId = record.attributes.front().playerId,
                              .nickname = buddy->Name,
                              .leaderboardKey = GetPlayerLeaderboardKey()};
    }
    for (const auto& attribute : record.attributes) entry.attributes[attribute.name] = attribute.value;
    board.push_back(std::move(entry));
  }
  // The family appears on its friends' board even when its record was missing or too short.
  if (!hasOwn) board.push_back(OwnEntry());
  m_friendScores = std::move(board);
  if (onSuccess) onSuccess(m_friendScores);
}

// Clearing the list means that the next call answered without a request shows the family alone,
// not friends from an earlier read.
void LeaderboardManager::FailFriends(const std::string& message, const FailureCallback& onFailure) {
  m_friendScores.clear();
  LogError("[LeaderboardManager].[OnGetLeaderboardFriendsError] Error getting player attributes: {0}", message);
  const auto error = ErrorWith(message);
  if (onFailure) onFailure(&error);
}

// The entry has no attributes, so GetCalculatedScore gives 0 for it until OnFriendsAttributes
// copies in the family's own record.
veltrane::Score LeaderboardManager::OwnEntry() const {
  const auto& player = m_sdk->player().player();
  return veltrane::Score{.playerId = player ? player->playerId : "",
                         .nickname = player ? player->nickname : "",
                         .leaderboardKey = GetPlayerLeaderboardKey()};
}

int LeaderboardManager::GetPlayerPosition() const { return m_prefs->Get(kPositionKey, 1); }
void LeaderboardManager::SetPlayerPosition(int place) { m_prefs->Set(kPositionKey, place); }
std::string LeaderboardManager::GetPlayerLeaderboardKey() const { return m_prefs->Get(kLeaderboardKey, ""); }
void LeaderboardManager::SetPlayerLeaderboardKey(const std::string& key) { m_prefs->Set(kLeaderboardKey, key); }
// With nothing stored the prizes count as claimed, so BoardPrizesDue stays false until
// SetRewardsClaimed(false) has run.
bool LeaderboardManager::AreLeaderboardRewardsClaimed() const { return m_prefs->Get(kClaimedKey, true); }
void LeaderboardManager::SetLeaderboardRewardsClaimed() { SetRewardsClaimed(true); }
void LeaderboardManager::SetRewardsClaimed(bool claimed) { m_prefs->Set(kClaimedKey, claimed); }

bool LeaderboardManager::BoardPrizesDue(const veltrane::Event& edition, const cranwork::EventSettings& settings) const {
  return settings.eventSettingsSavedData().isComplete() && EventEditionHasLeaderboard(&edition) &&
         m_content->staticDataId() == settings.eventSettingsData()._claimInContentId && !AreLeaderboardRewardsClaimed();
}

bool LeaderboardManager::GetLeaderboardDebug() const { return m_devicePrefs->GetBool(kDebugKey); }
void LeaderboardManager::SetLeaderboardDebug(bool enabled) { m_devicePrefs->SetBool(kDebugKey, enabled); }
bool LeaderboardManager::GetLeaderboardDebugFakePlayers() const { return m_devicePrefs->GetBool(kFakePlayersKey); }
void LeaderboardManager::SetLeaderboardDebugFakePlayers(bool enabled) {
  m_devicePrefs->SetBool(kFakePlayersKey, enabled);
}
int LeaderboardManager::GetFakePlayersAmount() const {
  return container().app().preferences().GetInt(kFakeAmountKey, 0);
}
void LeaderboardManager::SetFakePlayersAmount(int amount) {
  container().app().preferences().SetInt(kFakeAmountKey, amount);
}

const veltrane::Event* LeaderboardManager::CurrentEdition() const {
  return m_playerEvents->GetCurrentEventEdition(m_content->staticDataId());
}

// The names contain the edition's id and content, so they must be renewed whenever another edition
// is read; old names would find no values and every foretold score would be 0.
void LeaderboardManager::NoteEdition(const veltrane::Event& edition) {
  m_currentEventId = edition.content;
  m_names = {.timestamp = EventAttribute::GetVariableName(edition.id, edition.content, kTimestampSuffix),
             .perSecond = EventAttribute::GetVariableName(edition.id, edition.content, kPerSecondSuffix),
             .amount = EventAttribute::GetVariableName(edition.id, edition.content, kAmountSuffix),
             .boost = EventAttribute::GetVariableName(edition.id, edition.content, kBoostSuffix)};
}

// For content "harbor", edition 12 and a currency called "coins" the key is
// "harbor.12.coins_total", so each edition counts from zero. Without a current edition the id is
// -1. The content comes from the edition looked at last, the id from the current one.
std::string LeaderboardManager::ScoreKey() const {
  const veltrane::Event* edition = CurrentEdition();
  return Format("{0}.{1}.{2}_total", m_currentEventId, edition ? edition->id : -1, CurrencyService::kIdleCurrencyId);
}

Millis LeaderboardManager::DeviceNow() const { return container().app().clock().UtcNow(); }

}  // namespace qf::game
