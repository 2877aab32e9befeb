#pragma once

#include <memory>
#include <string>

#include "base/fields.h"
#include "base/time.h"

namespace qf::cranwork {

class DependencyContainer;
class ISerializer;

// Every record holds these two stamps.
inline constexpr const char* kTimeCreatedField = "_timeCreated";
inline constexpr const char* kTimeModifiedField = "_timeModified";
class ITimerService;

// What no play comes near, with a wide margin (docs/game.md, "Bounds of a record"). A record beyond them is damaged.
/// Above every number of a record: the amounts, and the stamps, which are milliseconds since 1970.
inline constexpr double kMostInRecord = 1e60;
/// The units of one building. The last unit target is at 400, and the 1,000th unit of the cheapest building costs
/// more than `kMostInRecord`.
inline constexpr int kMostUnits = 10'000;
/// The level of a card, whose content gives it 9.
inline constexpr int kMostLevel = 1'000;

/// A piece of player state that survives a restart, as one file. Always held by `shared_ptr`.
class ISavedData : public Record, public std::enable_shared_from_this<ISavedData> {
 public:
  [[nodiscard]] virtual Millis timeCreated() const = 0;
  /// 0 until the first `Save`.
  [[nodiscard]] virtual Millis timeModified() const = 0;

  /// Reads the file. Without a readable one the record stays fresh, and counts as created now.
  virtual void Load() = 0;
  /// Stamps the record and marks it for the next write pass.
  virtual void Save() = 0;
  /// Has the file removed. The record keeps its values, and is written again if it is marked already or saved later.
  virtual void Delete() = 0;
  /// Puts the record's own fields back to their fresh values, and saves.
  virtual void Reset() = 0;
  /// Throws `JsonError` when a value that was just read cannot be the player's, such as a stage that the content
  /// lacks: the record is then damaged, and is read from a sound copy.
  virtual void CheckRead() const {}
};

/// A record adds its fields to `Describe`, after these, and implements `Reset`.
class BaseSavedData : public ISavedData {
 public:
  BaseSavedData(std::string savedId, ISerializer& serializer, const ITimerService& timerService);
  BaseSavedData(std::string savedId, const DependencyContainer& container);

  [[nodiscard]] const std::string& savedId() const { return _savedId; }
  [[nodiscard]] Millis timeCreated() const override { return _timeCreated; }
  [[nodiscard]] Millis timeModified() const override { return _timeModified; }
  /// Its file was damaged and no sound copy was found: it is fresh, but not new to the player.
  [[nodiscard]] bool isLost() const;

  void Describe(Fields& f) override;
  void Load() override;
  void Save() override;
  void Delete() override;

 protected:
  [[nodiscard]] const ITimerService& timerService() const { return _timerService; }

  /// Fills the record from its file, and says whether there was one to read.
  virtual bool Deserialize();
  void ClearTimes() { _timeCreated = _timeModified = 0; }

  /// The body of a setter: stores the value and saves.
  template <class Field, class Value>
  void SetAndSave(Field& field, Value&& value) {
    field = std::forward<Value>(value);
    Save();
  }

 private:
  Millis _timeCreated = 0;
  Millis _timeModified = 0;
  std::string _savedId;
  ISerializer& _serializer;
  const ITimerService& _timerService;
};

/// Whether the player is new, and which content is being played.
class UserSavedData final : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] bool isNew() const { return _isNew; }
  void SetIsNew(bool isNew) { SetAndSave(_isNew, isNew); }

  /// Empty while no content is loaded.
  [[nodiscard]] const std::string& contentId() const { return _contentId; }
  void SetContentId(std::string contentId) { SetAndSave(_contentId, std::move(contentId)); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  bool _isNew = true;
  std::string _contentId;
};

}  // namespace qf::cranwork
