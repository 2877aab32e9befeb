#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/random.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "game/services/start_up_hooks.h"

// The friends ranking of the main game: a fixed table of kids, through which the family climbs.
namespace qf::game {

class PrefsManager;

struct CoolKidData {
  int _position = 0;
  /// Shown as it stands, in every language.
  std::string _name;
  int _friendsAmount = 0;
  /// For passing this kid; may be empty.
  std::string _rewardId;

  void Describe(Fields& f);
};

struct CoolKidsListData final : cranwork::StaticData, cranwork::IEntityData, cranwork::ISavedDataProvider {
  /// From the most friends to the fewest.
  std::vector<CoolKidData> _coolKidsList;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

class CoolKidsListSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] double FriendsStageAmount() const { return m_friendsStageAmount; }
  [[nodiscard]] double FriendsTotalAmount() const { return m_friendsTotalAmount; }
  /// Adds to the total too.
  void AddFriendsStageAmount(double amount);
  void ResetFriendsStageAmount() { SetAndSave(m_friendsStageAmount, 0); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  double m_friendsStageAmount = 0;
  double m_friendsTotalAmount = 0;
};

class CoolKidsList final : public cranwork::EntityController {
 public:
  CoolKidsList(std::shared_ptr<const CoolKidsListData> data, std::shared_ptr<CoolKidsListSavedData> savedData)
      : EntityController(data->id()), m_data(std::move(data)), m_savedData(std::move(savedData)) {}

  [[nodiscard]] const CoolKidsListData& data() const { return *m_data; }
  [[nodiscard]] CoolKidsListSavedData& savedData() const { return *m_savedData; }

 private:
  std::shared_ptr<const CoolKidsListData> m_data;
  std::shared_ptr<CoolKidsListSavedData> m_savedData;
};

/// A kid as the screen shows it, with its places before and after the family's climb.
struct CoolKid {
  int InitialPosition = 0;
  int FinalPosition = 0;
  std::string Name;
  std::string RewardId;
};

/// Counts a friend for each generator and unit bought, and works out the family's places, which count from 1.
class CoolKidsListManager final : public IFriendsCount {
 public:
  static constexpr int MAIN_CHARACTERS_COUNT = 3;
  static constexpr std::string_view COOL_KIDS_LIST_POSITION_KEY = "ckl_player_position";

  CoolKidsListManager(const cranwork::DependencyContainer& framework, Random& random);

  /// None in a content without a ranking, which then has no kids either.
  [[nodiscard]] const std::shared_ptr<CoolKidsList>& list() const { return m_list; }
  [[nodiscard]] int kidCount() const { return static_cast<int>(kids().size()); }

  /// The place stored by the last climb; before the first, the one that the friends of earlier stages earn.
  [[nodiscard]] int GetInitialPosition() const;
  [[nodiscard]] int QuillfensFinalPosition() const { return m_finalPosition; }
  /// Draws a climb of one or two places, which ends at the top.
  void SetFinalPosition();
  /// For the next stage's manager: this one keeps its initial place.
  void SaveNewPosition();

  [[nodiscard]] std::vector<CoolKid> GetTopFriends(int range) const;
  // Next to the family's final place.
  [[nodiscard]] std::vector<CoolKid> GetFriendsAbove(int range) const;
  [[nodiscard]] std::vector<CoolKid> GetFriendsBelow(int range) const;

  [[nodiscard]] std::int64_t TotalFriends() const override;
  void AddFriendsStageAmount(std::int64_t amount) override;
  void ResetFriendsStageAmount();

 private:
  [[nodiscard]] std::span<const CoolKidData> kids() const;
  /// The part of those indices that the table has.
  [[nodiscard]] std::vector<CoolKid> Rows(int begin, int end) const;

  PrefsManager& m_prefs;
  Random& m_random;
  /// Only the main game has one.
  bool m_hasRanking = false;
  std::shared_ptr<CoolKidsList> m_list;
  /// 0 when none is stored.
  int m_storedPosition;
  int m_finalPosition = 1;
  Lifetime m_lifetime;
};

}  // namespace qf::game
