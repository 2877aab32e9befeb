#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "engine/scene/component.h"
#include "game/services/json_converter.h"

// Objects that keep themselves on this device, as JSON in its preferences.
namespace qf::game {

class ILocalDataPersistable {
 public:
  virtual ~ILocalDataPersistable() = default;

  [[nodiscard]] virtual std::string Key() const = 0;
  [[nodiscard]] virtual std::string AsJson() const = 0;
  virtual void Populate(std::string_view json) = 0;

  bool isDirty = false;
};

/// `T` derives from it, lists its fields, and is stored under its own name.
template <class T>
class BasePersistable : public Injectable, public ILocalDataPersistable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] std::string Key() const final { return TypeName<T>(); }
  [[nodiscard]] std::string AsJson() const final { return m_converter->Serialize(static_cast<const T&>(*this)); }
  void Populate(std::string_view json) final { m_converter->Populate(static_cast<T&>(*this), json); }

 private:
  Injected<JsonwellConverter> m_converter{this};
};

class LocalDataSaver final : public Injectable {
 public:
  using Injectable::Injectable;

  /// Reaches the disk at once.
  void Save(std::string_view key, std::string_view text);
  [[nodiscard]] bool Exists(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
};

/// Saves the dirty ones among its objects on pausing, resuming and quitting. Their flags stay as they are.
class ScheduledSaver final : public Component {
 public:
  void Add(std::shared_ptr<ILocalDataPersistable> persistable) { m_persistables.push_back(std::move(persistable)); }
  void LockSave() { m_lock = true; }
  void UnlockSave() { m_lock = false; }

 private:
  void OnPause(bool /*paused*/) override { SaveDirty(); }
  void OnQuit() override { SaveDirty(); }
  void SaveDirty();

  std::vector<std::shared_ptr<ILocalDataPersistable>> m_persistables;
  Injected<LocalDataSaver> m_localDataSaver{this};
  bool m_lock = false;
};

}  // namespace qf::game
