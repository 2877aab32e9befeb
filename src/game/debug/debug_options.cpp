/*
 * Builds the makers' panel from a fixed list of groups, and holds the text rules that the groups
 * share. Initialize describes the panel once and then listens for loaded scenes, updating the
 * trigger after each. Describe fills the engine's table while making one object per group, and the
 * rows work on those objects through m_game. The remaining actions are called from code: they take
 * their input from the public fields, fetch services from the scene's container and log what they
 * cannot find.
 */
#include "game/debug/debug_options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/scene/scenes.h"
#include "game/debug/groups/groups.h"
#include "game/services/debug_access.h"
#include "game/store/store_manager.h"

namespace qf::game {
namespace {

// Holds the rows that belong to no named group; its kind is registered with an empty name.
struct UngroupedOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<UngroupedOptions>;
constexpr Row kUngroupedRows[] = {
    {.name = "IsPlotPointDebugMode",
     .kind = DebugKind::ReadOnly,
     .get = [](UngroupedOptions& g) { return FromBool(g.game.access().IsPlotPointDebugMode()); }},
};

const OptionGroupKind& UngroupedGroup() {
  static const OptionGroupKind kKind = GroupOf<kUngroupedRows>("");
  return kKind;
}

/// The groups in the order the makers know them; those without a group last.
std::span<const OptionGroupKind* const> Groups() {
  // Static, because the returned span only points at this array.
  static const OptionGroupKind* const kGroups[] = {
      &GameDataGroup(),      &SnapshotGroup(),      &CustomSnapshotGroup(), &EventsGroup(),    &StageGroup(),
      &CurrencyGroup(),      &StoreGroup(),         &PiggyBankGroup(),      &PlotPointGroup(), &MementosGroup(),
      &CardsGroup(),         &ContentBucketGroup(), &ABGroupGroup(),        &APIInfoGroup(),   &TimeTravelGroup(),
      &BossFightGroup(),     &PushGroup(),          &CameraDragGroup(),     &FriendsGroup(),   &FloatingRewardGroup(),
      &FeedbackSpeedGroup(), &LeaderboardsGroup(),  &LoggingGroup(),        &AdvertiseGroup(), &ReviewGroup(),
      &UngroupedGroup()};
  return kGroups;
}

}  // namespace

// The groups are made with m_game, which is declared before m_groups and so is destroyed after
// them.
DebugOptions::DebugOptions(Container& container) : Injectable(container), m_game(container) {}

// Defined here, where OptionGroup is a complete type: the header only declares it, and the vector
// of unique_ptr has to delete the groups.
DebugOptions::~DebugOptions() = default;

std::string DebugOptions::Normalised(std::string_view text) {
  std::string out;
  for (const char c : ToLower(text)) {
    // Blanks go from the middle too, so "Dev / 1.0" becomes "dev/1.0".
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

bool DebugOptions::TryParseAmount(std::string_view text, double& amount) {
  // The tools' own reading, which also takes "1.5K" and "2aa": a suffix beyond the doubles gives an infinity, and
  // "0zz" not-a-number.
  double parsed = 0;
  // The result goes to a local first, so a refused text leaves the caller's amount untouched.
  if (!cranwork::NumberFormatter::TryParse(Trim(text), parsed) || !std::isfinite(parsed)) return false;
  amount = parsed;
  return true;
}

bool DebugOptions::TryParseCount(std::string_view text, double& amount) {
  double parsed = 0;
  if (!TryParseAmount(text, parsed) || parsed < 0) return false;
  amount = parsed;
  return true;
}

// 7 gives "stage_007", and 1234 keeps its four digits as "stage_1234".
std::string DebugOptions::StageId(int number) { return Format("stage_{0:000}", number); }

bool DebugOptions::TryParseFloat(std::string_view text, float& value, bool mayBeNegative) {
  double parsed = 0;
  // The range is checked before the cast, because converting a double beyond a float's range is
  // undefined: 1e39 is a fine double but is refused here.
  if (!TryParseAmount(text, parsed) || std::abs(parsed) > std::numeric_limits<float>::max()) return false;
  if (parsed < 0 && !mayBeNegative) return false;
  value = static_cast<float>(parsed);
  return true;
}

bool DebugOptions::IsSafeBucket(std::string_view bucket) {
  // It goes into the content network's addresses: plain folders, joined by '/'.
  return IsSafeRelativePath(bucket) && std::ranges::all_of(bucket, [](char c) {
           // Capitals and blanks fail here, so typed text has to go through Normalised first.
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
         });
}

void DebugOptions::Initialize() {
  Describe();
  // The callback captures this, so the subscription is kept in m_lifetime, which goes with the
  // object.
  m_lifetime += app().scenes().loaded().Subscribe([this](const std::string&) {
    // The trigger follows what loading settled about this player.
    app().debugPanel().SetTrigger(m_game.access().isTriggerEnabled, m_game.access().entryCode);
  });
}

void DebugOptions::Describe() {
  DebugTable& table = app().debugPanel().table();
  // The rows are bound to the groups' fields, so the table is emptied before the groups are
  // destroyed.
  table.Clear();
  m_groups.clear();
  // Actions, and fields that act on the game, wait for its services; device switches work from the start.
  for (const OptionGroupKind* group : Groups()) m_groups.push_back(group->make(group->name, m_game, table));
}

void DebugOptions::LocalRestartTimedTrunk() {
  Container& game = m_game.scene();
  const auto trunk = game.Resolve<IStoreManager>().TimedReward();
  if (!trunk) return LogError("[DebugOptions.LocalRestartTimedTrunk] The store has no timed trunk");
  if (trunk->CanClaim()) return LogInfo("The trunk is already available");
  game.Resolve<cranwork::ITimerService>().CompleteSubscription(*trunk);
}

void DebugOptions::SetAvailable() {
  Container& game = m_game.scene();
  const std::string id = m_game.CheckCurrencyId(CurrencyId);
  const auto card = game.Resolve<cranwork::CurrencyManager>().GetUpgradeableCurrency(id);
  if (!card) return LogError("[DebugOptions.SetAvailable] There is no card {0}", id);
  // The change goes out as an event for the card, not as a direct write to it.
  game.Resolve<cranwork::IEventManager>().SendFor<cranwork::ToggleAvailablePlayerEvent>(card, card, Available);
}

void DebugOptions::TestCalculateRewards() {
  Container& game = m_game.scene();
  const auto record = game.Resolve<cranwork::IStaticDataManager>().GetData<cranwork::RewardData>(RewardId);
  if (!record) return LogError("[DebugOptions.TestCalculateRewards] Reward with ID {0} doesn't exist", RewardId);
  const auto currencies = game.Resolve<cranwork::CurrencyManager>().GetAllCurrencies();
  struct Tally {
    int count = 0;
    double sum = 0;
  };
  std::map<std::string, Tally, std::less<>> tallies;
  for (const auto& currency : currencies) tallies.try_emplace(currency->instanceId());
  auto& framework = game.Resolve<cranwork::DependencyContainer>();
  // With 0 or fewer tests nothing is rolled, and the summary lists zeros.
  for (int test = 0; test < NumberOfTests; ++test) {
    // Each round makes a fresh reward from the record. A record that makes something else gives
    // null here, which ends the test without a summary.
    const auto reward = std::dynamic_pointer_cast<cranwork::Reward>(record->Create(framework));
    if (!reward) return LogError("[DebugOptions.TestCalculateRewards] {0} makes no reward", RewardId);
    // Counts entries, not rolls: one roll that lists the same currency with 5 and 10 adds 2 to the
    // count and 15 to the sum.
    for (const cranwork::CurrencyAmount& amount : reward->CalculateRewards(0)) {
      Tally& tally = tallies[amount.currencyId];
      ++tally.count;
      tally.sum += amount.currencyAmount;
    }
  }
  std::string text = "[DebugOptions.TestCalculateRewards]\n";
  // Goes by the manager's currencies, so an id that a reward names but the manager lacks is
  // tallied and not printed.
  for (const auto& currency : currencies) {
    const Tally& tally = tallies[currency->instanceId()];
    text += Format("currency = {0}, frequency of appearing = {1}, sum of amounts = {2}\n", currency->instanceId(),
                   tally.count, tally.sum);
  }
  LogInfo(text);
}

}  // namespace qf::game
