#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qf::cranwork {
class Content;
class UpgradeableCurrency;
}  // namespace qf::cranwork

// What the features may know of the tutorials. The tutorials themselves lie above them all, since they point at
// everybody's buttons.
namespace qf::game {

// The kinds that features ask about, by the names of their classes.
inline constexpr std::string_view kTimerTrunkTutorial = "ClickOnTimerTrunkTutorial";
inline constexpr std::string_view kSpecialOfferTutorial = "ClickOnSpecialOfferTutorial";

class ITutorial {
 public:
  virtual ~ITutorial() = default;

  [[nodiscard]] virtual const std::string& tutorialId() const = 0;
  /// The name of its class.
  [[nodiscard]] virtual std::string kind() const = 0;
  /// The runs finished in this content.
  [[nodiscard]] virtual int amount() const = 0;
};

/// Runs one queued tutorial at a time. It lives as long as the application.
class ITutorialManager {
 public:
  virtual ~ITutorialManager() = default;

  /// Whether one is running or waiting to. Whatever might distract the player keeps still meanwhile.
  [[nodiscard]] virtual bool HasActiveTutorial() const = 0;
  [[nodiscard]] virtual bool IsActive(std::string_view tutorialId) const = 0;

  [[nodiscard]] virtual const ITutorial* GetTutorial(std::string_view tutorialId) const = 0;
  [[nodiscard]] virtual const ITutorial* GetTutorialOfKind(std::string_view kind) const = 0;
  /// Of those that are pending, the one whose condition was met first.
  [[nodiscard]] virtual const ITutorial* GetCurrentTutorial() const = 0;

  /// Queues the action, unless the id is queued already. It runs once the town is built and its turn has come.
  virtual void AddTutorial(const std::string& tutorialId, std::function<void()> action) = 0;
  /// Ends a run, announces it, and starts the next.
  virtual void RemoveTutorial(const std::string& tutorialId) = 0;
};

/// Shows where a costume is put on.
class INewCostumeTutorial {
 public:
  virtual ~INewCostumeTutorial() = default;
  virtual void StartTutorial(std::shared_ptr<cranwork::UpgradeableCurrency> costume,
                             std::function<void()> onFinished) = 0;
};

/// Makes the lesson that points at the starter event's balloon, and queues it under its local id.
class IStarterEventTutorial {
 public:
  virtual ~IStarterEventTutorial() = default;
  virtual void QueueStarterEventTutorial() = 0;
};

/// A run has finished.
/// Sent by `TutorialManager`.
struct OnTutorialStepSignal {
  std::shared_ptr<cranwork::Content> content;
  std::string currentTutorialId;
  std::string lastTutorialOfTheGame;
};

}  // namespace qf::game
