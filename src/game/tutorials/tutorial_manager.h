#pragma once

#include <span>
#include <vector>

#include "base/ordered_map.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/services/tutorials.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

class BaseTutorial;
class SettingsManager;

/// Makes the tutorials as a stage begins, and runs those that are due, oldest first. The tutorials and the queue end
/// with the scene; what was pending is queued again from the save.
class TutorialManager final : public Injectable, public ITutorialManager, public IInitializable, public IDisposable {
 public:
  using Injectable::Injectable;

  void Initialize() override;
  void Dispose() override;

  /// Makes a tutorial for each record that has none yet.
  void Init(cranwork::DependencyContainer& framework);
  /// Queues those that the save holds as pending.
  void CheckActiveTutorial();
  [[nodiscard]] std::span<const std::shared_ptr<BaseTutorial>> Tutorials() const { return m_tutorials; }

  [[nodiscard]] bool HasActiveTutorial() const override { return !m_activeTutorials.empty(); }
  [[nodiscard]] bool IsActive(std::string_view tutorialId) const override {
    return m_activeTutorials.contains(tutorialId);
  }
  [[nodiscard]] const ITutorial* GetTutorial(std::string_view tutorialId) const override;
  [[nodiscard]] const ITutorial* GetTutorialOfKind(std::string_view kind) const override;
  [[nodiscard]] const ITutorial* GetCurrentTutorial() const override;

  void AddTutorial(const std::string& tutorialId, std::function<void()> action) override;
  void RemoveTutorial(const std::string& tutorialId) override;

 private:
  void Follow(cranwork::DependencyContainer& framework);
  void Forget();
  void RunFirst();
  void AllowBackKey(bool allow) const;
  [[nodiscard]] std::vector<BaseTutorial*> PendingOldestFirst() const;

  Injected<SettingsManager> m_settingsReader{this};

  std::vector<std::shared_ptr<BaseTutorial>> m_tutorials;
  OrderedMap<std::string, std::function<void()>> m_activeTutorials;
  bool m_isCompletedWorld = false;
  bool m_isRunning = false;
  Lifetime m_whileBound;
  Lifetime m_lifetime;
};

}  // namespace qf::game
