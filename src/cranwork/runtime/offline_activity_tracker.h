#pragma once

#include <memory>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class Content;
class IEventManager;
class IVessaEventListener;
class TimerService;

/// Makes up for the time away. A content starts with the clock set back to when it was last active; once it runs,
/// and on every return from the background, the clock is moved to its `CurrentTime`, and the timers do the rest.
class OfflineActivityTracker : public IService {
 public:
  OfflineActivityTracker(IEventManager& eventManager, TimerService& timerService, IVessaEventListener& engine)
      : _eventManager(eventManager), _timerService(timerService), _engine(engine) {}

  void Load() override;
  void Cleanup() override;

 private:
  void OnContentInitialized(std::shared_ptr<Content> content);
  /// Whether the content has ever been saved.
  [[nodiscard]] bool HasActivityTimestamp() const;
  /// A first start has saved the content a moment ago, but there is no absence to make up for.
  [[nodiscard]] bool isFirstStart() const { return _newContent.lock() == _content; }
  void EvaluateOfflineActivity();
  [[nodiscard]] std::vector<TimerListenerHandle> GetExpiredListeners(Millis end) const;
  /// Ends each timed boost at its own time, so that it counts for exactly as long as it ran.
  void EvaluateOfflineItems(const std::vector<TimerListenerHandle>& expired);

  IEventManager& _eventManager;
  TimerService& _timerService;
  IVessaEventListener& _engine;
  std::shared_ptr<Content> _content;
  std::weak_ptr<Content> _newContent;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
