#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/lifetime.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

class Content;

/// Hands out the saved records, one object for each saved id, and decides when they are written.
class ISavedDataManager : public IService {
 public:
  [[nodiscard]] virtual ISerializer& serializer() const = 0;

  /// The saved record of the entity that `data` makes, loaded on first request. None when it is not a `T`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetSavedData(const std::string& instanceId, const ISavedDataProvider& data) {
    return std::dynamic_pointer_cast<T>(LoadSavedData(instanceId, data));
  }

  /// Runs a write pass now. Throws when the write fails; the next pass tries the same records again.
  virtual void SerializeSavedData() = 0;

  /// Whether the last scheduled pass failed at the disk, so that nothing has been saved on the device since.
  [[nodiscard]] virtual bool isDiskRefusing() const = 0;

 protected:
  virtual std::shared_ptr<ISavedData> LoadSavedData(const std::string& instanceId, const ISavedDataProvider& data) = 0;
};

/// Runs a write pass twice a second, on pausing, on quitting and when the content is cleared. A pass of the clock's
/// that would only stamp the records again is left out while the last pass is younger than `kLongestUnstamped`: the
/// disk then holds the state of that pass with its own stamp, from which a restart catches up as the play went on.
class SavedDataManager : public ISavedDataManager, public ITimerListener {
 public:
  static constexpr Millis kWriteInterval = 500;
  static constexpr Millis kLongestUnstamped = 5000;

  explicit SavedDataManager(DependencyContainer& container) : _container(container) {}

  void Load() override;
  void Cleanup() override;

  [[nodiscard]] ISerializer& serializer() const override;
  void SerializeSavedData() override;
  [[nodiscard]] bool isDiskRefusing() const override { return _diskRefusing; }

  [[nodiscard]] TimerSubscription* timerSubscription() override { return &_timerSubscription; }
  void OnTimerEnded(std::int64_t count) override;

 protected:
  /// The instance id, behind the content's id and "_" when the record is content-specific.
  [[nodiscard]] virtual std::string GetSavedId(const std::string& instanceId, const ISavedDataProvider& data) const;

 private:
  std::shared_ptr<ISavedData> LoadSavedData(const std::string& instanceId, const ISavedDataProvider& data) override;
  void RunScheduledPass();

  DependencyContainer& _container;
  std::unordered_map<std::string, std::shared_ptr<ISavedData>> _savedDataCollection;
  TimerSubscription _timerSubscription{kWriteInterval, /*loop=*/true};
  std::shared_ptr<Content> _content;
  Lifetime _lifetime;
  /// Whether the last pass failed at the disk.
  bool _diskRefusing = false;
  /// The clock's time at the last pass that reached the disk.
  std::optional<Millis> _lastPassAt;
};

}  // namespace qf::cranwork
