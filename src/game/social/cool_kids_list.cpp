/*
 * Counts the friends won in the main game and turns them into the family's place in a fixed table
 * of kids. CoolKidsListData describes the table and creates the entity with its saved counts; the
 * manager finds that entity, feeds the counts from purchase events and restarts the stage count on
 * a new stage. A climb has an order: GetInitialPosition gives the start, SetFinalPosition draws
 * the end, the row getters read around that end, and SaveNewPosition stores it. Without a list the
 * manager still answers, with place 1, no rows and no friends.
 */
#include "game/social/cool_kids_list.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "game/model/active_content.h"
#include "game/services/prefs_manager.h"

namespace qf::game {

using namespace cranwork;

void CoolKidData::Describe(Fields& f) {
  f("_position", _position);
  f("_name", _name);
  f("_friendsAmount", _friendsAmount);
  f("_rewardId", _rewardId);
}

void CoolKidsListData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_isContentSpecific", _isContentSpecific);
  f("_coolKidsList", _coolKidsList);
}

std::shared_ptr<IEntityController> CoolKidsListData::Create(DependencyContainer& container) const {
  return std::make_shared<CoolKidsList>(std::dynamic_pointer_cast<const CoolKidsListData>(shared_from_this()),
                                        RequireSavedData<CoolKidsListSavedData>(*this, container));
}

std::shared_ptr<ISavedData> CoolKidsListData::CreateSavedData(const std::string& savedId,
                                                              DependencyContainer& container) const {
  return std::make_shared<CoolKidsListSavedData>(savedId, container);
}

void CoolKidsListSavedData::AddFriendsStageAmount(double amount) {
  // Both counts grow by the same amount, so total minus stage stays the number of friends from
  // earlier stages, on which GetInitialPosition relies.
  m_friendsStageAmount += amount;
  m_friendsTotalAmount += amount;
  Save();
}

void CoolKidsListSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("m_friendsStageAmount", m_friendsStageAmount);
  f("m_friendsTotalAmount", m_friendsTotalAmount);
}

void CoolKidsListSavedData::Reset() {
  m_friendsTotalAmount = 0;
  ResetFriendsStageAmount();
}

CoolKidsListManager::CoolKidsListManager(const DependencyContainer& framework, Random& random)
    : m_prefs(framework.Resolve<PrefsManager>()),
      m_random(random),
      m_storedPosition(m_prefs.Get(COOL_KIDS_LIST_POSITION_KEY, 0)) {
  // Set before the early return, so that GetInitialPosition can tell a content without a ranking
  // from a main game whose list is missing, and logs just the latter.
  m_hasRanking = framework.Resolve<Content>().staticDataId() == MAIN_GAME_CONTENT_ID;
  if (!m_hasRanking) return;
  const auto lists = framework.Resolve<ILoaderService>().LoadAllEntitiesOfType<CoolKidsList, CoolKidsListData>();
  if (lists.empty()) {
    LogError("[CoolKidsListManager.CoolKidsListManager] No CoolKidsList Found!");
    return;
  }
  m_list = lists.front();

  auto& events = framework.Resolve<IEventManager>();
  m_lifetime += events.Subscribe<IncrementGeneratorUnitPlayerEvent>(
      [this](const IncrementGeneratorUnitPlayerEvent& event) { AddFriendsStageAmount(event.value); });
  m_lifetime += events.Subscribe<BuyGeneratorPlayerEvent>([this] { AddFriendsStageAmount(1); });
  m_lifetime += events.Subscribe<NewStagePlayerEvent>([this] { ResetFriendsStageAmount(); });
}

int CoolKidsListManager::GetInitialPosition() const {
  if (!m_list) {
    if (m_hasRanking) LogError("[CoolKidsListManager.GetIndexByFriendsAmount] No CoolKidsList can't be null!");
    return 1;
  }
  // A stored place beyond the table (one saved with a longer table, or edited) would point the rows past its ends.
  if (m_storedPosition != 0) return std::clamp(m_storedPosition, 1, kidCount() + 1);
  const CoolKidsListSavedData& saved = m_list->savedData();
  // Friends of the running stage are left out: a total of 130 with 30 from this stage counts as
  // 100.
  const double friends = std::trunc(saved.FriendsTotalAmount() - saved.FriendsStageAmount());
  const auto table = kids();
  // The search needs the table sorted from most to fewest. With kids at 100, 50 and 20, a family
  // with 50 stops at index 1 and gets place 2, ahead of the kid it ties with; with 10 it gets
  // place 4, one past the last.
  const auto firstBelow =
      std::ranges::partition_point(table, [&](const CoolKidData& kid) { return kid._friendsAmount > friends; });
  return static_cast<int>(firstBelow - table.begin()) + 1;
}

void CoolKidsListManager::SetFinalPosition() {
  // From place 5 this gives 4 or 3; from 2 it gives 1 whichever is drawn, and from 1 the family
  // stays, a climb of no places.
  m_finalPosition = std::max(1, GetInitialPosition() - m_random.Range(1, 3));
}

void CoolKidsListManager::SaveNewPosition() {
  if (m_list) m_prefs.Set(COOL_KIDS_LIST_POSITION_KEY, m_finalPosition);
}

std::vector<CoolKid> CoolKidsListManager::GetTopFriends(int range) const { return Rows(0, range); }

std::vector<CoolKid> CoolKidsListManager::GetFriendsAbove(int range) const {
  return Rows(m_finalPosition - 1 - range, m_finalPosition - 1);
}

std::vector<CoolKid> CoolKidsListManager::GetFriendsBelow(int range) const {
  const int initial = GetInitialPosition();
  int index = m_finalPosition - 1;
  std::vector<CoolKid> rows = Rows(index, index + range);
  for (CoolKid& kid : rows) {
    // The family takes three places ahead of these kids, so the kid at table place 5 ends at 8.
    kid.FinalPosition += MAIN_CHARACTERS_COUNT;
    if (index++ >= initial) kid.InitialPosition = kid.FinalPosition;
  }
  return rows;
}

std::int64_t CoolKidsListManager::TotalFriends() const {
  return m_list ? ClampCast<std::int64_t>(m_list->savedData().FriendsTotalAmount()) : 0;
}

void CoolKidsListManager::AddFriendsStageAmount(std::int64_t amount) {
  if (m_list) m_list->savedData().AddFriendsStageAmount(static_cast<double>(amount));
}

void CoolKidsListManager::ResetFriendsStageAmount() {
  if (m_list) m_list->savedData().ResetFriendsStageAmount();
}

std::span<const CoolKidData> CoolKidsListManager::kids() const {
  if (!m_list) return {};
  return m_list->data()._coolKidsList;
}

std::vector<CoolKid> CoolKidsListManager::Rows(int begin, int end) const {
  std::vector<CoolKid> rows;
  // Callers may ask past either end, as GetFriendsAbove does near the top: -2 to 3 gives indices 0
  // to 2.
  for (int index = std::max(begin, 0); index < std::min(end, kidCount()); ++index) {
    const CoolKidData& kid = kids()[static_cast<std::size_t>(index)];
    rows.push_back({kid._position, kid._position, kid._name, kid._rewardId});
  }
  return rows;
}

}  // namespace qf::game
