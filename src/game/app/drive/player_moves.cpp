#include "game/app/drive/player_moves.h"

#include <algorithm>
#include <limits>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/stage.h"
#include "engine/inject/container.h"
#include "engine/ui/button.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/boss_fight/fighters.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_kinds.h"
#include "game/goals/goal_panel.h"
#include "game/model/collectors.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {

using namespace cranwork;

namespace {

struct Way {
  std::string_view screenClass;
  std::vector<std::string_view> buttons;
};

constexpr double kRestOfAnOpener = 10;
/// How near a throw comes before it is dodged, in pixels of the arena.
constexpr float kDodgingDistance = 330;

class Town {
 public:
  explicit Town(Container& scene)
      : m_scene(scene), m_stage(*scene.Resolve<Content>().currentStage()), m_economy(scene.Resolve<Economy>()) {}

  std::vector<Move> Moves() && {
    Claim();
    Harvest();
    OpenAndAutomate();
    AddUnits();
    Collect();
    return std::move(m_moves);
  }

 private:
  void Offer(const Node* button, double rest = 0) {
    if (button && button->isActive()) m_moves.push_back({button, rest});
  }

  void Claim() {
    const auto& panel = m_scene.Resolve<UIGoalPanel>();
    for (const Handle<GoalItem>& item : panel.GoalItems()) Offer(&item->GoalItemClaimRewardContainer().node());
    Offer(&panel.AscendButton().node(), kRestOfAnOpener);
  }

  void Harvest() {
    for (const auto& [id, panel] : m_scene.Resolve<GeneratorPanelManager>().CollectorPanels) {
      if (!panel->IsVip() && panel->CollectorEntity()->CanCollect()) {
        Offer(&panel->CollectButton().node());
      }
    }
  }

  void OpenAndAutomate() {
    for (const auto& generator : m_stage.generatorEntities()) {
      if (!generator->IsBought() && generator->CanBuy()) Offer(ButtonOf(*generator, "unlock"));
      if (generator->IsBought() && generator->CanAutomate()) Offer(ButtonOf(*generator, "automate"), kRestOfAnOpener);
    }
  }

  /// A unit is worth its price when a goal asks for it, or when it pays for itself before the next big purchase.
  void AddUnits() {
    const double wait = SecondsToNextPurchase();
    for (const auto& generator : m_stage.generatorEntities()) {
      if (!generator->IsBought() || !generator->CanIncrementGeneratorUnit(1)) continue;
      const double price = m_economy.GetIncrementGeneratorUnitCost(1, *generator, /*applyModifiers=*/true);
      const double gain = IncomeOf(*generator) / generator->generatorEntitySavedData().generatorUnit();
      if (price / gain <= wait || AreUnitsWanted(*generator)) Offer(ButtonOf(*generator, "addUnits"));
    }
  }

  void Collect() {
    const auto& generators = m_stage.generatorEntities();
    for (auto generator = generators.rbegin(); generator != generators.rend(); ++generator) {
      if (!(*generator)->IsAutomated() && (*generator)->CanCollect()) Offer(ButtonOf(**generator, "collect"));
    }
  }

  static double IncomeOf(const GeneratorEntity& generator) { return generator.payoutCurrencyPerMillisecond() * 1000; }

  [[nodiscard]] double SecondsToNextPurchase() const {
    double income = 0;
    double missing = std::numeric_limits<double>::infinity();
    for (const auto& generator : m_stage.generatorEntities()) {
      const GeneratorBalanceData& balance = generator->generatorBalanceData();
      const double held = m_scene.Resolve<CurrencyManager>().GetCurrencyAmount(balance._buyCurrencyId);
      const auto saveFor = [&](double price) {
        if (price > held) missing = std::min(missing, price - held);
      };
      if (generator->IsBought()) {
        income += IncomeOf(*generator);
      } else if (generator->MeetsBuyUnlockRequirements()) {
        saveFor(generator->costToBuy());
      }
      const Node* automate = ButtonOf(*generator, "automate");
      if (automate && automate->isActive() && generator->MeetsAutomationUnlockRequirements()) {
        saveFor(generator->costToAutomate());
      }
    }
    return missing / income;
  }

  [[nodiscard]] bool AreUnitsWanted(const GeneratorEntity& generator) const {
    return std::ranges::any_of(m_stage.activeGoals(), [&](const std::shared_ptr<Goal>& goal) {
      if (!goal || goal->canClaim()) return false;
      const GoalData& data = goal->goalData();
      if (const auto* ofOne = dynamic_cast<const GetGeneratorUnitsForGeneratorTypeGoalData*>(&data)) {
        return ofOne->_generatorId == generator.generatorData().id();
      }
      if (IsGoalOfKind<GetGeneratorUnitsForAllGeneratorsGoalData, GetGeneratorUnitsForGeneratorsGoalData>(data)) {
        return generator.generatorEntitySavedData().generatorUnit() < data._amount;
      }
      return IsGoalOfKind<GetTotalGeneratorUnitsGoalData, HitGeneratorUnitTargetsGoalData>(data);
    });
  }

  [[nodiscard]] const Node* ButtonOf(const GeneratorEntity& generator, std::string_view name) const {
    const auto* panel = m_scene.Resolve<GeneratorPanelManager>().GeneratorPanels.Find(generator.generatorData().id());
    return panel ? (*panel)->node().Find(name) : nullptr;
  }

  Container& m_scene;
  const Stage& m_stage;
  const Economy& m_economy;
  std::vector<Move> m_moves;
};

}  // namespace

std::vector<Move> MovesInTown(Container& scene) { return Town(scene).Moves(); }

std::optional<Move> MoveInFight(Container& scene) {
  const BossFightScreen* fight = scene.Resolve<BossFightService>().shownScreen();
  if (!fight) return std::nullopt;
  const auto press = [&](std::string_view name) { return Move{fight->node().Find(name)}; };

  using enum BossFightScreen::Phase;
  if (fight->phase() == Ready || fight->phase() == Paused) return press("jump");
  if (fight->phase() == Results) return press("claim");
  for (const auto& projectile : fight->enemy().projectiles()) {
    const float distance = projectile->node().position().x - fight->player().node().position().x;
    if (projectile->isRunning() && distance > 0 && distance < kDodgingDistance) {
      return press(projectile->isLow() ? "jump" : "duck");
    }
  }
  return Move{};
}

std::vector<std::string_view> WaysThrough(std::string_view screenClass) {
  const Way ways[] = {
      {"BossFightConfirmationScreen", {"confirm"}},
      {"BossFightInfoScreen", {"duck", "jump", "ok"}},
      {"GenericScreen", {"confirm"}},
      {"PromptNotificationScreen", {"cancel", "confirm"}},
      {"TradeScreen", {"cancel"}},
      {"UIAutomateGeneratorScreen", {"automate", "close"}},
      {"UIGachaScreen", {"finish", "discard", "skip"}},
  };
  const auto* way = std::ranges::find(ways, screenClass, &Way::screenClass);
  if (way != std::end(ways)) return way->buttons;
  return {"continue", "ok", "claim", "collect", "close", "cancel", "confirm"};
}

std::span<const std::string_view> ButtonsOverAll() {
  static constexpr std::string_view kButtons[] = {"SeasonOpeningScreen/continue", "continueStory"};
  return kButtons;
}

}  // namespace qf::game
