/*
 * Runs a panel of test tools that work on the live economy, goals, story and content through the
 * services of one dependency container. The panel hands the container to the tools below it and
 * passes each change of visibility on to them. A tool with a dropdown fills it either at once or
 * when an event reports that content or a stage is ready, and its click handler reads the chosen
 * id back. Initialize has to come before a click, because the handlers resolve services through
 * the pointer it stores. Cleanup ends the subscriptions to framework events, while click
 * subscriptions are held by lifetime().
 */
#include "cranwork/tools/debug_tools.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <regex>

#include "base/format.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/economy/projection.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/main.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_input.h"

namespace qf::cranwork {
namespace {

/// How many times the ascend tool tries to raise one card, or to claim in one goal slot, before it gives up.
constexpr int kMostSteps = 1000;

// Does nothing when the button is absent or has no text below it.
void SetLabel(const Handle<Button>& button, std::string_view text) {
  if (!button) return;
  if (Text* label = button->node().FindInChildren<Text>(Search::All)) label->SetText(text);
}

}  // namespace

std::string WholeWithGroups(double amount) {
  std::array<char, 400> buffer{};
  // The sign is left off here so that the grouping below counts digits only. Even the largest
  // finite double has 309 digits before the point, so the buffer holds it.
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::round(std::abs(amount)),
                                     std::chars_format::fixed, 0);
  std::string digits(buffer.data(), written.ptr);
  // Commas go in from the right, so an insertion never shifts the places still to come: "1234567"
  // gets one at 4 and then at 1, which makes "1,234,567". Stopping at 0 keeps "123" from becoming
  // ",123".
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  // std::round takes halves away from zero, so -0.5 becomes "-1", whereas -0.4 rounds to zero and
  // is shown as "0" without a sign.
  return (amount <= -0.5 ? "-" : "") + digits;
}

void CanvasDebugTool::Describe(Fields& f) {
  f("_button", _button);
  f("_dropdown", _dropdown);
}

void CanvasDebugTool::OnCreated() {
  // The virtual call takes the click to the handler of the concrete tool, so derived tools need no
  // subscription of their own for the button.
  if (_button) lifetime() += _button->onClick().Subscribe([this] { HandleClick(); });
}

void CanvasDebugTool::Toggle(bool active) { node().SetActive(active); }

void CanvasDebugTool::ShowOptions(std::vector<std::string> options) {
  // Has to be worked out before the list is moved into the dropdown, after which its contents can
  // no longer be relied on.
  if (_button) _button->SetInteractable(!options.empty());
  if (!_dropdown) return;
  _dropdown->SetOptions(std::move(options));
  // The dropdown's own list is asked, as `options` has been moved from. The first entry is
  // selected without a change event, so a tool that reacts to the choice must refresh itself after
  // this call.
  _dropdown->SetValueWithoutNotify(_dropdown->options().empty() ? Dropdown::kNone : 0);
}

std::string CanvasDebugTool::chosen() const {
  // With no dropdown, nothing selected, or an index outside the options, the result is an empty id
  // rather than a read out of bounds.
  if (!_dropdown || _dropdown->value() < 0 || _dropdown->value() >= std::ssize(_dropdown->options())) return {};
  return _dropdown->options()[_dropdown->value()];
}

void CanvasDebugAscendStageTool::Initialize(DependencyContainer& container, bool active) {
  Toggle(active);
  _dependencyContainer = &container;
  auto& events = container.Resolve<IEventManager>();
  // Until the first such event there is no content to work on, and a click returns at once.
  _subscriptions += events.Subscribe<ContentInitializedEvent>(
      [this](const ContentInitializedEvent& event) { _content = event.content(); });
  _subscriptions += events.Subscribe<StageInitializedEvent>([this] {
    if (_button) _button->SetInteractable(true);
  });
}

void CanvasDebugAscendStageTool::HandleClick() {
  if (!_content || !_content->currentStage()) return;
  // Stays off until the next StageInitializedEvent, so the same stage is not run through again by
  // a second click.
  if (_button) _button->SetInteractable(false);
  // This pointer keeps the stage alive through both calls, even if claiming a goal makes the
  // content move on to another stage.
  const std::shared_ptr<Stage> stage = _content->currentStage();
  CompleteGenerators(*stage);
  CompleteGoals(*stage);
}

// A card that cannot be raised (not available, or without the next level's record) ends the attempt, as does a
// generator that stays unbought: looping on would never end.
void CanvasDebugAscendStageTool::CompleteGenerators(const Stage& stage) {
  auto& currencies = _dependencyContainer->Resolve<CurrencyManager>();
  const auto& economy = _dependencyContainer->Resolve<Economy>();
  for (const auto& generator : stage.generatorEntities()) {
    const auto& balance = generator->generatorBalanceData();
    // Only an unbought generator needs its cards raised and its price paid; a bought one goes
    // straight on to its unit targets.
    if (!generator->IsBought()) {
      for (const UpgradeableCurrencyRequirement& requirement : balance._upgradeableCurrencyBuyRequirements) {
        const auto card = currencies.GetUpgradeableCurrency(requirement._upgradeableCurrencyId);
        // Each pass pays for one level and then upgrades: a card at level 2 with level 4 required
        // takes two passes. A card the manager does not have skips the loop.
        for (int step = 0; card && card->level() < requirement._upgradeableCurrencyLevel; ++step) {
          const UpgradeLevelData* level = card->GetLevelUpgradeData(card->level());
          // Taken before the upgrade, because the costs belong to the level the card is leaving,
          // and because an unchanged level afterwards is how a refused upgrade is recognised.
          const int before = card->level();
          if (level) {
            for (const UpgradeRequirement& cost : level->_upgradeRequirements) {
              // The whole cost is added on top of the present balance, not just the shortfall.
              currencies.AddCurrencyAmount(cost._requirementId, cost._requiredAmount);
            }
          }
          card->Upgrade();
          if (card->level() == before || step >= kMostSteps) {
            CranworkLog::LogWarning("Debug: The card <b>{0}</b> cannot reach level {1}", card->staticDataId(),
                                    requirement._upgradeableCurrencyLevel);
            break;
          }
        }
      }
      currencies.AddCurrencyAmount(balance._buyCurrencyId, generator->costToBuy());
      // A card that fell short above ends only its own loop, so the purchase is still tried. If it
      // is refused, this generator's unit targets are skipped and the next generator follows.
      if (!generator->Buy()) continue;
    }
    const auto& targets = generator->generatorUnitTargetSequence();
    // The last target is looked up at size() - 1 below, so an empty sequence has to be left before
    // that.
    if (targets.size() == 0) {
      CranworkLog::LogWarning("Generator with id <b>" + generator->generatorEntityData().id() +
                              "</b> does not have any associated Unit Targets");
      continue;
    }
    // The gap between the last target and the units held: with a target of 100 and 30 units, 70
    // are paid for and added. Zero or less means that the target is already reached.
    const int missing = targets.GetGeneratorUnitTargetAmount(targets.size() - 1) -
                        generator->generatorEntitySavedData().generatorUnit();
    if (missing <= 0) continue;
    // The cost of the whole gap is credited before the units are asked for, so that the balance
    // can cover them.
    currencies.AddCurrencyAmount(balance._generatorUnitCurrencyId,
                                 economy.GetIncrementGeneratorUnitCost(missing, *generator, true));
    generator->IncrementGeneratorUnit(missing);
  }
}

// A goal that the stage refuses to claim stays in its slot; the tool stops there rather than try it for ever.
void CanvasDebugAscendStageTool::CompleteGoals(Stage& stage) {
  for (int slot = 0; slot < std::ssize(stage.activeGoals()); ++slot) {
    for (int step = 0; step < kMostSteps; ++step) {
      // The slot is read again after each claim, as another goal may have taken the place of the
      // claimed one. The inner loop ends when the slot is empty, so several goals in a row can be
      // completed in one slot.
      const std::shared_ptr<Goal> goal = stage.GetActiveGoal(slot);
      if (!goal) break;
      goal->goalSavedData().SetProgression(goal->goalSavedData().targetProgression());
      stage.ClaimGoal(*goal);
      // Comparing the pointers tells whether the claim went through: the same object still in the
      // slot means that it did not.
      if (stage.GetActiveGoal(slot) == goal) {
        CranworkLog::LogWarning("Debug: The goal <b>{0}</b> cannot be claimed", goal->goalData().id());
        break;
      }
    }
  }
}

void CanvasDebugBoostTool::Initialize(DependencyContainer& container, bool active) {
  _dependencyContainer = &container;
  // Filled before the Toggle below, which hides the tool for as long as this list is empty.
  for (const auto& record : container.Resolve<IStaticDataManager>().GetAllData<BoostData>()) {
    _boostIds.push_back(record->id());
  }
  Toggle(active);
  if (_dropdown) _subscriptions += _dropdown->onValueChanged().Subscribe([this](int) { ShowChoice(); });
  _subscriptions += container.Resolve<IEventManager>().Subscribe<ContentInitializedEvent>([this] {
    // The list is built anew each time content is initialized; without the clear, the ids
    // collected earlier would appear twice.
    _boostIds.clear();
    for (const auto& record : _dependencyContainer->Resolve<IStaticDataManager>().GetAllData<BoostData>()) {
      _boostIds.push_back(record->id());
    }
    ShowOptions(_boostIds);
    // ShowOptions selects its first entry silently, so the handler for a changed value does not
    // run and the button's label has to be set here.
    ShowChoice();
  });
}

// Showing the panel is not enough for this tool: with no boost to choose it stays hidden.
void CanvasDebugBoostTool::Toggle(bool active) { node().SetActive(active && !_boostIds.empty()); }

void CanvasDebugBoostTool::ShowChoice() {
  const auto record = _dependencyContainer->Resolve<IStaticDataManager>().GetData<BoostData>(chosen());
  // A choice without a record gives a null pointer, the cast of which is null too, so the label
  // falls back to "Toggle".
  SetLabel(_button, dynamic_cast<const TimedBoostData*>(record.get()) ? "Increment" : "Toggle");
}

void CanvasDebugBoostTool::HandleClick() {
  const std::string id = chosen();
  const auto boost = _dependencyContainer->Resolve<ModifierManager>().GetModifier<Boost>(id);
  if (!boost) return;
  // A timed boost is activated on every click, even while it is running. The branches after this
  // one serve the other boosts, which switch between on and off by their present state.
  if (std::dynamic_pointer_cast<TimedBoost>(boost)) {
    boost->Activate();
    LogInfo("Debug: Incrementing Timed Boost {0}", id);
  } else if (boost->isActive()) {
    boost->Deactivate();
    LogInfo("Debug: Deactivating Boost {0}", id);
  } else {
    boost->Activate();
    LogInfo("Debug: Activating Boost {0}", id);
  }
}

void CanvasDebugContentTool::Initialize(DependencyContainer& container, bool active) {
  Toggle(active);
  _dependencyContainer = &container;
  // The ids come from Main and need no event, so the list is filled right away.
  ShowOptions(container.Resolve<Main>().contentIds());
}

void CanvasDebugContentTool::HandleClick() {
  // A copy, not a reference into the dropdown, so it is still good for the log line after the game
  // has been started anew.
  const std::string id = chosen();
  if (id.empty()) return;
  _dependencyContainer->Resolve<Main>().StartGame(id);
  CranworkLog::Log("Debug: Switching to Content " + id);
}

void CanvasDebugCurrencyTool::Describe(Fields& f) {
  CanvasDebugTool::Describe(f);
  f("_inputField", _inputField);
}

bool CanvasDebugCurrencyTool::ValidateInput(std::string_view text, std::size_t offset, std::string_view character) {
  // Built once, on the first call, and used for every later check. The suffix may hold any
  // lower-case letters, but of the capitals only K, M, B and T.
  static const std::regex kAmount("(^[0-9]+[.,]?[0-9]*)($|[a-zKMBT]+$)");
  // The text is put together as it would read with the new character in place, and judged as a
  // whole. "1.5" with "K" at offset 3 gives "1.5K" and passes, while the same "K" at offset 0
  // gives "K1.5" and fails. An offset beyond the end of the text makes substr throw.
  const std::string candidate =
      std::string(text.substr(0, offset)) + std::string(character) + std::string(text.substr(offset));
  return std::regex_match(candidate, kAmount);
}

void CanvasDebugCurrencyTool::Initialize(DependencyContainer& container, bool active) {
  _dependencyContainer = &container;
  Toggle(active);
  _subscriptions += container.Resolve<IEventManager>().Subscribe<ContentInitializedEvent>(
      [this](const ContentInitializedEvent& event) {
        _content = event.content();
        auto& currencies = _dependencyContainer->Resolve<CurrencyManager>();
        std::vector<std::string> options;
        for (const auto& currency : currencies.GetAllCurrencies<Currency>()) {
          // Cards are currencies as well, so they are kept out here and follow later in a group of
          // their own, sorted by id, after the entry that stands for all of them.
          if (!std::dynamic_pointer_cast<UpgradeableCurrency>(currency)) options.push_back(currency->staticDataId());
        }
        options.emplace_back(ALL_UPGRADEABLE_OPTION);
        std::vector<std::string> cards;
        for (const auto& card : currencies.GetAllUpgradeableCurrencies()) cards.push_back(card->staticDataId());
        std::ranges::sort(cards);
        options.insert(options.end(), cards.begin(), cards.end());
        ShowOptions(std::move(options));
        if (_inputField) _inputField->SetCharacterFilter(&ValidateInput);
      });
}

// Besides showing the tool, this suggests a grant: of the stage's active goals to collect a
// currency, the one with the highest target supplies both the chosen currency and the amount.
// Nothing is suggested when hiding, or before there is a stage.
void CanvasDebugCurrencyTool::Toggle(bool active) {
  CanvasDebugTool::Toggle(active);
  if (!active || !_content || !_content->currentStage() || !_dropdown || !_inputField) return;
  const CollectCurrencyTypeGoalData* largest = nullptr;
  double target = 0;
  for (const auto& goal : _content->currentStage()->activeGoals()) {
    // A slot may be empty, so the goal is tested before its data is read; goals of other kinds
    // come out of the cast as null.
    const auto* data = goal ? dynamic_cast<const CollectCurrencyTypeGoalData*>(&goal->goalData()) : nullptr;
    // The first match is taken even if its target is 0. After that only a greater target replaces
    // it: of 500, 2000 and 2000, the second one is kept.
    if (data && (!largest || goal->goalSavedData().targetProgression() > target)) {
      largest = data;
      target = goal->goalSavedData().targetProgression();
    }
  }
  if (!largest) return;
  const auto& options = _dropdown->options();
  if (const auto option = std::ranges::find(options, largest->_currencyId); option != options.end()) {
    _dropdown->SetValueWithoutNotify(static_cast<int>(option - options.begin()));
  }
  _inputField->SetText(NumberFormatter::FormatDouble(target, false));
}

// An amount beyond what a record may hold ("1zz", or "0zz" for not-a-number) would damage the save: it is refused as
// any other invalid text is.
void CanvasDebugCurrencyTool::HandleClick() {
  const std::string text = _inputField ? _inputField->text() : "";
  const std::string id = chosen();
  auto& currencies = _dependencyContainer->Resolve<CurrencyManager>();
  double amount = 0;
  const bool parsed = NumberFormatter::TryParse(text, amount);
  // The text must parse before the amount is used. For a single currency, the balance plus the
  // amount has to stay within the limit as well; for the entry that covers all cards, that test is
  // made card by card further down.
  const bool fits = parsed && std::isfinite(amount) && std::abs(amount) <= kMostInRecord &&
                    (id == ALL_UPGRADEABLE_OPTION || currencies.GetCurrencyAmount(id) + amount <= kMostInRecord);
  if (!fits || id.empty()) return LogInfo("Debug: {0} is an invalid value", text);

  if (id == ALL_UPGRADEABLE_OPTION) {
    for (const auto& card : currencies.GetAllUpgradeableCurrencies()) {
      // A card that the amount would take over the limit is passed over, and the others still
      // receive theirs.
      if (card->Get() + amount <= kMostInRecord) card->Add(amount);
    }
    LogInfo("Debug: Granting All Upgradeable Currencies x{0}", WholeWithGroups(amount));
  } else {
    currencies.AddCurrencyAmount(id, amount);
    LogInfo("Debug: Granting Currency {0} x{1}", id, WholeWithGroups(amount));
  }
}

void CanvasDebugPlotPointTool::Describe(Fields& f) {
  CanvasDebugTool::Describe(f);
  f("_plotPointController", _plotPointController);
}

void CanvasDebugPlotPointTool::Initialize(DependencyContainer& container, bool active) {
  Toggle(active);
  _dependencyContainer = &container;
  _subscriptions += container.Resolve<IEventManager>().Subscribe<StageInitializedEvent>([this] { ShowSequences(); });
}

void CanvasDebugPlotPointTool::ShowSequences() {
  std::vector<std::string> ids;
  for (const auto& sequence :
       _dependencyContainer->Resolve<PlotPointDataProvider>().GetAllData<PlotPointSequenceData>()) {
    ids.push_back(sequence->id());
  }
  // Noted before the ids are moved away. The placeholder "N/A" makes the list count as filled, so
  // ShowOptions turns the button on, and it has to be turned off again afterwards.
  const bool none = ids.empty();
  ShowOptions(none ? std::vector<std::string>{"N/A"} : std::move(ids));
  if (_button) _button->SetInteractable(!none);
}

void CanvasDebugPlotPointTool::HandleClick() {
  const std::string id = chosen();
  // The controller is an optional handle; without one, a click has no effect.
  if (id.empty() || !_plotPointController) return;
  const auto sequence = _dependencyContainer->Resolve<PlotPointDataProvider>().GetData<PlotPointSequenceData>(id);
  if (!sequence) return;
  _plotPointController->SetSequence(sequence, 0);
  _plotPointController->Play();
  LogInfo("Debug: Playing Plot Point Sequence {0}", id);
}

void CanvasDebugRewardTool::Initialize(DependencyContainer& container, bool active) {
  Toggle(active);
  _dependencyContainer = &container;
  std::vector<std::string> ids;
  for (const auto& record : container.Resolve<IStaticDataManager>().GetAllData<RewardData>())
    ids.push_back(record->id());
  ShowOptions(std::move(ids));
}

void CanvasDebugRewardTool::HandleClick() {
  const std::string id = chosen();
  const auto reward = _dependencyContainer->Resolve<RewardManager>().GetReward(id);
  if (!reward) return;
  if (!reward->CanClaim()) {
    return CranworkLog::Log("Could not grant Gacha {0} because CanClaim() returned false.", id);
  }
  // The seed is the low 32 bits of the service's timestamp, so the same timestamp leads to the
  // same number.
  std::mt19937 random(static_cast<std::uint32_t>(_dependencyContainer->Resolve<ITimerService>().timestamp()));
  // The generator yields 32 unsigned bits; dropping one keeps the value within a signed integer,
  // so 4,294,967,295 becomes 2,147,483,647 and no seed is negative. The amounts are calculated
  // once, and the same list is logged, granted and reported.
  const auto amounts = reward->CalculateRewards(static_cast<std::int32_t>(random() >> 1));
  std::vector<std::string> lines;
  for (const CurrencyAmount& amount : amounts)
    lines.push_back(Format("{0}: {1}", amount.currencyId, amount.currencyAmount));
  CranworkLog::Log("Debug: Granting Gacha {0}\n\nRewards:\n{1}\n", id, Join(lines, "\n"));
  auto& currencies = _dependencyContainer->Resolve<CurrencyManager>();
  for (const CurrencyAmount& amount : amounts) currencies.AddCurrencyAmount(amount.currencyId, amount.currencyAmount);
  // Sent after the amounts have been added to the currencies, and with the reward and the amounts
  // filled in.
  _dependencyContainer->Resolve<IEventManager>().SendFor<RewardGrantedEvent>(reward, [&](RewardGrantedEvent& event) {
    event.entity = reward;
    event.currencyRewarded = amounts;
  });
}

void CanvasDebugTimeSkipTool::Describe(Fields& f) {
  CanvasDebugTool::Describe(f);
  f("_inputField", _inputField);
}

void CanvasDebugTimeSkipTool::Initialize(DependencyContainer& container, bool active) {
  // Must be set before Toggle, which skips its suggestion while there is no container.
  _dependencyContainer = &container;
  Toggle(active);
  // Another stage may bring other goals, so Toggle runs again with the state it last had:
  // visibility stays as it was and the suggested time is renewed.
  _subscriptions += container.Resolve<IEventManager>().Subscribe<StageInitializedEvent>([this] { Toggle(_status); });
}

void CanvasDebugTimeSkipTool::Toggle(bool active) {
  CanvasDebugTool::Toggle(active);
  _status = active;
  if (!active || !_dependencyContainer || !_inputField) return;
  double largest = 0;
  // The search covers all goals in the entity cache, not only those in the stage's active slots.
  // The greatest amount among the goals of the dynamic kind is the one suggested.
  for (const auto& goal : _dependencyContainer->Resolve<IEntityCache>().GetEntities<Goal>()) {
    if (dynamic_cast<const DynamicCollectCurrencyTypeGoalData*>(&goal->goalData())) {
      largest = std::max(largest, goal->goalData()._amount);
    }
  }
  // With no amount above zero, the text already in the field stays. The cast drops fractions, so
  // 90.5 is written as "90".
  if (largest > 0) _inputField->SetText(Format("{0}", static_cast<std::int64_t>(largest)));
}

// Seconds that are not finite, or that run backwards, would grant what cannot be saved: they count as unreadable.
void CanvasDebugTimeSkipTool::HandleClick() {
  const std::string text = _inputField ? _inputField->text() : "";
  const auto seconds = ParseNumber<double>(text);
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
    return CranworkLog::LogWarning("Debug: Cannot parse input {0}: {1}", "seconds", 0);
  }
  auto& timers = _dependencyContainer->Resolve<ITimerService>();
  // 90 seconds become 90,000 ms on top of the present time. The product is capped before the cast,
  // because converting a double that does not fit the integer type is undefined, and the addition
  // saturates instead of overflowing.
  const Millis end = SaturatingAdd(timers.timestamp(), static_cast<Millis>(std::min(*seconds * 1000, 1e15)));
  auto earnings = _dependencyContainer->Resolve<ProjectionService>().GetProjectedEarnings(end, true);
  // Zero, negative, infinite and not-a-number earnings are removed first, so they reach neither
  // the balances nor the log.
  std::erase_if(earnings, [](const CurrencyAmount& amount) {
    return !(amount.currencyAmount > 0) || !std::isfinite(amount.currencyAmount);
  });
  auto& currencies = _dependencyContainer->Resolve<CurrencyManager>();
  std::vector<std::string> lines;
  for (const CurrencyAmount& amount : earnings) {
    currencies.AddCurrencyAmount(amount.currencyId, amount.currencyAmount);
    lines.push_back(amount.currencyId + ": " + NumberFormatter::FormatDouble(amount.currencyAmount, true));
  }
  CranworkLog::Log("Debug: Skipping {0} {1} forwards granting {2}", *seconds, "seconds", Join(lines, "\n"));
}

void CanvasDebugUI<>::Describe(Fields& f) {
  f("_toggleButton", _toggleButton);
  f("_debugEnabled", _debugEnabled);
}

void CanvasDebugUI<>::OnCreated() {
  if (_toggleButton) lifetime() += _toggleButton->onClick().Subscribe([this] { HandleToggleButtonClick(); });
}

void CanvasDebugUI<>::Initialize(DependencyContainer& container) {
  // Inactive nodes are searched too, as a tool may be hidden when the panel is set up. The
  // pointers do not own the tools.
  _tools = node().FindAllInChildren<CanvasDebugTool>(Search::All);
  for (CanvasDebugTool* tool : _tools) tool->Initialize(container, _debugEnabled);
}

void CanvasDebugUI<>::Cleanup() {
  for (CanvasDebugTool* tool : _tools) tool->Cleanup();
}

void CanvasDebugUI<>::HandleToggleButtonClick() {
  _debugEnabled = !_debugEnabled;
  // Each tool gets the state through its own Toggle, so one with nothing to offer may stay hidden
  // while the rest appear.
  for (CanvasDebugTool* tool : _tools) tool->Toggle(_debugEnabled);
}

}  // namespace qf::cranwork
