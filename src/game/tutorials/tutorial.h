#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <typeindex>

#include "cranwork/runtime/entity.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/services/tutorials.h"
#include "game/tutorials/tutorial_data.h"

namespace qf {
class Button;
class Node;
class ScrollView;
struct Wait;
}  // namespace qf

namespace qf::cranwork {
class PlotPointActivationCondition;
}

namespace qf::game {

class OrvikPlotPointDataProvider;
class PPManager;
class PardelCamera;
class Routiner;
class ScreenManager;
class TutorialPointer;

/// The steps of one lesson, with the services of the scene "Game" at hand.
class TutorialSteps : public Injectable {
 public:
  using FinishCallback = std::function<void()>;
  using Injectable::Injectable;

 protected:
  /// Points at one thing after another, and then calls back. When what it needs is missing it calls back at once, and
  /// the run counts all the same. Only the first call of the latest run's callback has any effect.
  virtual void TutorialAction(FinishCallback finishCallback) = 0;

  void StartRun(FinishCallback onFinished);
  void AbandonRun() { m_run.End(); }
  /// Counts the run as done now, while its steps go on; the finish callback at their end then only stops them, and
  /// frees the back key unless another lesson holds it.
  void CountRunNow();

  /// Points at the button and goes on with `next` once it has been tapped. A missing button, or one that cannot be
  /// tapped, ends the run with `finish`. The list, if given, keeps still until then.
  void PointAt(Button* button, std::function<void()> next, const FinishCallback& finish, Node* container = nullptr,
               ScrollView* scrollRect = nullptr, bool isLeft = true);
  /// Moves the list from its top to where the node is centred, in a third of a second.
  static void ScrollToCenter(ScrollView& list, const Node& target);
  /// Queues the story scene of that id for the pointer to wait behind; a scene that does not exist is skipped.
  void PlayPlotPoint(const std::string& plotPointId);
  /// The scene that goes with a numbered step: the prefix, then the number in two digits.
  void PlayPlotPointStep(std::string_view prefix, int step);
  /// Brings the node into view in the town.
  void MoveCameraTo(const Node& node);
  /// Calls the action later in this run; one that has ended meanwhile calls nothing.
  void Later(Wait wait, std::function<void()> action);
  /// As `Later`, once `closed` holds of the screens that the run waits on. Meanwhile the back key closes them, as it
  /// does outside a lesson; the run holds it again as it goes on.
  void AfterScreensClose(std::function<bool()> closed, std::function<void()> action);
  [[nodiscard]] bool AnyScreenShown() const;

  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<TutorialPointer> m_tutorialPointer{this};
  Injected<PardelCamera> m_pardelCamera{this};
  Injected<Routiner> m_routiner{this};
  Injected<OrvikPlotPointDataProvider> m_plotPointDataProvider{this};
  Injected<PPManager> m_plotPointManager{this};

 private:
  Injected<ScreenManager> m_screens{this};
  Lifetime m_run;
  /// Counts the latest run, the first time it is called.
  std::function<void()> m_countRun;
};

/// A tutorial that queues itself whenever its record's condition is met, until it has run as often as it may.
/// A kind derives from `Tutorial`.
class BaseTutorial : public TutorialSteps, public cranwork::EntityController, public ITutorial {
 public:
  BaseTutorial(Container& scene, std::shared_ptr<const TutorialData> data);

  [[nodiscard]] const TutorialData& tutorialData() const { return *m_tutorialData; }
  [[nodiscard]] TutorialSavedData& tutorialSavedData() const { return *m_tutorialSavedData; }
  [[nodiscard]] const std::string& tutorialId() const override { return instanceId(); }
  [[nodiscard]] std::string kind() const override;
  [[nodiscard]] int amount() const override { return m_tutorialSavedData->amount(); }
  /// Its condition has been met, and it has not been finished since. That survives a restart.
  [[nodiscard]] bool isPending() const { return m_tutorialSavedData->activeTimeSpam() != 0; }

  /// Starts to watch the condition, unless all runs are used up. An unknown condition is logged.
  void AddeHandleConditionMet();
  /// Takes a place in the manager's queue, unless it has one.
  void Enqueue();
  /// Runs the steps from the first; one that leads from the town first waits until no screen is shown.
  void ActiveTutorial();

  void Cleanup(cranwork::IEntityCache& entityCache) override;

  /// Its first step points at the town or its tabs: met as a goal is claimed, it lets the reward's screens close first.
  [[nodiscard]] virtual bool StartsInTown() const { return false; }

 protected:
  /// As `PlayPlotPoint`, for a scene that the kind cannot do without: one that does not exist is logged.
  void PlayOwnPlotPoint(std::string_view plotPointId);

 private:
  friend class TutorialKinds;

  [[nodiscard]] bool isExhausted() const { return amount() >= m_tutorialData->_amount; }
  void HandleConditionMet();
  void WritePendingSoon();
  void RemoveHandleConditionMet();

  std::shared_ptr<const TutorialData> m_tutorialData;
  std::shared_ptr<TutorialSavedData> m_tutorialSavedData;
  std::shared_ptr<cranwork::PlotPointActivationCondition> m_condition;
  bool m_skipped = false;
};

///     class ClickOnTrunkTutorial final : public Tutorial<ClickOnTrunkTutorialData> {
///      public:
///       using Tutorial::Tutorial;
///
///      private:
///       void TutorialAction(FinishCallback finishCallback) override;
///     };
///
/// Kinds that share steps put them in a base of their own, derived from `BaseTutorial`, and name it second.
template <std::derived_from<TutorialData> DataType, std::derived_from<BaseTutorial> Base = BaseTutorial>
class Tutorial : public Base {
 public:
  using Data = DataType;
  using Base::Base;

 protected:
  [[nodiscard]] const Data& data() const { return static_cast<const Data&>(this->tutorialData()); }
};

/// A tutorial without a record or a condition. Its owner queues `ActiveLocalTutorial` under the id, and the kind
/// remembers for itself, under the key, that it is done.
class LocalTutorial : public TutorialSteps {
 public:
  LocalTutorial(Container& scene, std::string localTutorialId, std::string prefsKey)
      : TutorialSteps(scene), m_localTutorialId(std::move(localTutorialId)), m_prefsKey(std::move(prefsKey)) {}

  [[nodiscard]] const std::string& localTutorialId() const { return m_localTutorialId; }
  [[nodiscard]] const std::string& prefsKey() const { return m_prefsKey; }

  /// Does nothing without an id.
  void ActiveLocalTutorial();

 private:
  std::string m_localTutorialId;
  std::string m_prefsKey;
};

/// Which kind of tutorial each class of record makes.
class TutorialKinds {
 public:
  template <std::derived_from<BaseTutorial>... Kinds>
  void Add() {
    ((m_factories[typeid(typename Kinds::Data)] = &Make<Kinds>), ...);
    (m_skipped.erase(typeid(typename Kinds::Data)), ...);
  }

  /// A tutorial that is watching its condition. A record without a kind is logged, and makes none.
  [[nodiscard]] std::shared_ptr<BaseTutorial> Create(Container& scene, std::shared_ptr<const TutorialData> data) const;

  /// Each run of the kinds added so far ends as it begins, and counts, as for a player who needs no lessons. For
  /// plays that tap only what they mean to.
  void SkipAll();

 private:
  using Factory = std::shared_ptr<BaseTutorial> (*)(Container&, std::shared_ptr<const TutorialData>);

  template <class Kind>
  static std::shared_ptr<BaseTutorial> Make(Container& scene, std::shared_ptr<const TutorialData> data) {
    return std::make_shared<Kind>(scene, std::move(data));
  }

  std::map<std::type_index, Factory> m_factories;
  std::set<std::type_index> m_skipped;
};

}  // namespace qf::game
