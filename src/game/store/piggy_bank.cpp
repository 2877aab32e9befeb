/*
 * Runs a bank that fills from claimed goals and moves up a level when bought. PiggyBankSource
 * builds a PiggyBankManager around the first bank the loader gives; the manager then listens for
 * goal claims, draws an amount for each and adds it to the saved data. The saved level is the
 * source of truth, and m_currentLevel is a copy of its terms, so each change of level has to be
 * followed by RefreshCurrentLevel before anything is reported.
 */
#include "game/store/piggy_bank.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/hud/bottom_notifications.h"
#include "game/model/active_content.h"
#include "game/services/settings_manager.h"
#include "game/store/purchase_service.h"

namespace qf::game {

void PiggyBankData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_isContentSpecific", _isContentSpecific);
  f("_perGoalMinAmount", _perGoalMinAmount);
  f("_perGoalMaxAmount", _perGoalMaxAmount);
  f("_piggyBankLevels", _piggyBankLevels);
}

std::shared_ptr<cranwork::IEntityController> PiggyBankData::Create(cranwork::DependencyContainer& container) const {
  return std::make_shared<PiggyBank>(cranwork::SharedFrom(this),
                                     cranwork::RequireSavedData<PiggyBankSavedData>(*this, container));
}

std::shared_ptr<cranwork::ISavedData> PiggyBankData::CreateSavedData(const std::string& savedId,
                                                                     cranwork::DependencyContainer& container) const {
  return std::make_shared<PiggyBankSavedData>(savedId, container);
}

// Level, amount and start time change together and are saved once, so the save never pairs a new
// level with the old amount.
void PiggyBankSavedData::SetLevel(int level) {
  _currentLevel = level;
  _currentAmount = 0;
  _levelTimeStarted = timerService().timestamp();
  Save();
}

void PiggyBankSavedData::AddAmount(double amount) { SetAndSave(_currentAmount, _currentAmount + amount); }

void PiggyBankSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_currentAmount", _currentAmount);
  f("_currentLevel", _currentLevel);
  f.Stamp("_levelTimeStarted", _levelTimeStarted);
}

// The base takes the id before data is moved from, and the levels are copied through m_data, which
// is declared ahead of them. Only this copy is sorted; the static data keeps its own order, which
// PiggyBankManager::levels returns.
PiggyBank::PiggyBank(std::shared_ptr<const PiggyBankData> data, std::shared_ptr<PiggyBankSavedData> savedData)
    : EntityController(data->id()),
      m_data(std::move(data)),
      m_savedData(std::move(savedData)),
      m_levelsFromHighest(m_data->_piggyBankLevels) {
  std::ranges::stable_sort(m_levelsFromHighest, std::ranges::greater{}, &PiggyBankLevelData::level);
}

// With levels 3, 2 and 1, a saved 2 finds level 2, a saved 5 finds level 3 and a saved 0 finds
// none. The pointer refers into this bank's own list.
const PiggyBankLevelData* PiggyBank::GetCurrentLevelData() const {
  const auto level = std::ranges::find_if(
      m_levelsFromHighest, [this](const PiggyBankLevelData& candidate) { return candidate.level() <= currentLevel(); });
  return level == m_levelsFromHighest.end() ? nullptr : &*level;
}

PiggyBankManager::PiggyBankManager(Container& container, std::shared_ptr<PiggyBank> piggyBank)
    : Injectable(container), m_flight(container), m_piggyBank(std::move(piggyBank)) {
  const PiggyBankData& data = m_piggyBank->piggyBankData();
  m_minStage = m_settingsReader->Get(PIGGY_BANK_MIN_STAGE_KEY, PIGGY_BANK_MIN_STAGE_DEFAULT_VALUE);
  RefreshCurrentLevel();
  m_minPerGoalAmount = m_settingsReader->Get(GOAL_MIN_AMOUNT_KEY, static_cast<float>(data._perGoalMinAmount));
  m_maxPerGoalAmount = m_settingsReader->Get(GOAL_MAX_AMOUNT_KEY, static_cast<float>(data._perGoalMaxAmount));
  m_isAvailable = m_settingsReader->Get(PIGGY_BANK_ENABLED_KEY, true);
  m_lifetime +=
      m_eventManager->Subscribe<cranwork::ClaimGoalPlayerEvent>([this](const cranwork::ClaimGoalPlayerEvent& claim) {
        if (claim.goal) OnGoalClaimed(claim.goal->staticDataId());
      });

  const bool isMainGame = !app().container().Resolve<ActiveContent>().IsEvent();
  // The stage index counts from 0, so the default minimum of 4 is reached at index 3. A bank that
  // already has a level is left alone, as Reset would empty it.
  if (!m_currentLevel && isMainGame && m_content->currentStageIndex() + 1 >= m_minStage) {
    m_piggyBank->piggyBankSavedData().Reset();
    RefreshCurrentLevel();
    Report(PiggyBankInfoSignal::STARTED);
  }
}

std::string PiggyBankManager::piggyBankId() const { return m_piggyBank->staticDataId(); }

double PiggyBankManager::CurrentAmount() const { return m_piggyBank->piggyBankSavedData().currentAmount(); }

std::span<const PiggyBankLevelData> PiggyBankManager::levels() const {
  return m_piggyBank->piggyBankData()._piggyBankLevels;
}

std::shared_ptr<const IIAPProductData> PiggyBankManager::GetProductByLevel(const PiggyBankLevelData& level) const {
  // The lookup's result is kept per level, so a setting that changes later doesn't swap the
  // product of a level already asked for.
  if (const auto cached = m_iapProducts.find(level.level()); cached != m_iapProducts.end()) return cached->second;
  const std::string productId =
      m_settingsReader->Get(Format(IAP_PRODUCT_KEY_FORMAT, level.level()), level.productId().c_str());
  auto product = m_staticDataManager->GetData<IIAPProductData>(productId);
  m_iapProducts.emplace(level.level(), product);
  return product;
}

void PiggyBankManager::OnPiggyBankBought() {
  const Millis elapsed = m_timerService->timestamp() - m_piggyBank->piggyBankSavedData().levelTimeStarted();
  // Reported before IncreaseLevel, which clears the amount and restarts the time. Minutes round to
  // the nearest, with halves going to the even number by default: 1.5 and 2.5 both give 2.
  Report(PiggyBankInfoSignal::PURCHASED, 0,
         static_cast<std::int64_t>(std::nearbyint(static_cast<double>(elapsed) / kMinute)));
  m_piggyBank->piggyBankSavedData().IncreaseLevel();
  RefreshCurrentLevel();
  Report(PiggyBankInfoSignal::STARTED);
  if (auto* notifications = m_bottomNotifications.get()) notifications->ResetPiggyBankNotificationCooldown(true);
  m_signalBus->Fire(PiggyBankLevelChangedSignal{});
}

void PiggyBankManager::RefreshCurrentLevel() {
  if (const auto* level = m_piggyBank->GetCurrentLevelData()) m_currentLevel = *level;
}

void PiggyBankManager::OnGoalClaimed(const std::string& goalId) {
  if (!IsAvailable()) return;
  // IsAvailable has made sure that there is a level to read. With a level of 100 and 98.5 held, a
  // draw of 3 adds only 1.5; a full bank adds nothing and reports nothing.
  const double room = m_currentLevel->amount() - CurrentAmount();
  const double amount = std::min<double>(DrawPerGoalAmount(), room);
  if (amount <= 0) return;

  AddCurrencyAmount(amount, m_flight.GoalOrigin(goalId));
  Report(PiggyBankInfoSignal::kDiamondsAdded, amount);
}

// The shift leaves 53 bits of a 64-bit draw, as many as a double holds exactly, and the divisor is
// the largest such number, so unit runs from 0 to 1 inclusive. With a range of 2 to 5, a unit of
// 0.5 gives 3.5.
float PiggyBankManager::DrawPerGoalAmount() const {
  // Both ends can be drawn.
  const double unit = static_cast<double>(app().random().NextBits() >> 11) / static_cast<double>((1ULL << 53) - 1);
  return m_minPerGoalAmount + static_cast<float>(unit) * (m_maxPerGoalAmount - m_minPerGoalAmount);
}

// Doesn't hold the amount to the level's size; OnGoalClaimed does that before calling.
void PiggyBankManager::AddCurrencyAmount(double amount, Vec2 origin) {
  m_flight.Fly(amount, origin);
  m_piggyBank->piggyBankSavedData().AddAmount(amount);
}

void PiggyBankManager::Report(std::string_view action, double addedAmount, std::int64_t minutes) {
  const PiggyBankSavedData& saved = m_piggyBank->piggyBankSavedData();
  PiggyBankInfoSignal signal{.action = std::string(action),
                             .piggyBankId = piggyBankId(),
                             .piggyBankLevel = saved.currentLevel(),
                             .currentAmount = saved.currentAmount(),
                             .addedAmount = addedAmount,
                             .timeElapsedInMinutes = minutes};
  // The terms come from m_currentLevel but the level number from the save, so past the last level
  // the two can differ.
  if (m_currentLevel) {
    signal.levelAmount = m_currentLevel->amount();
    signal.rewardId = m_currentLevel->rewardId();
    if (const auto product = GetProductByLevel(*m_currentLevel)) signal.productId = product->Id();
  }
  m_signalBus->Fire(signal);
}

std::shared_ptr<IPiggyBankManager> PiggyBankSource::MakeManager() {
  auto& loader = container().Resolve<cranwork::ILoaderService>();
  const auto banks = loader.LoadAllEntitiesOfType<PiggyBank, PiggyBankData>();
  // Without a bank in the content there is no manager, and the caller gets null.
  if (banks.empty()) return nullptr;
  return std::make_shared<PiggyBankManager>(container(), banks.front());
}

}  // namespace qf::game
