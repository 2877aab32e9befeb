#pragma once

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"
#include "cranwork/runtime/save_folder.h"
#include "cranwork/runtime/serializer.h"

namespace qf::cranwork {

class ITimerService;

/// Whether a stored record can stand: an object with members, and no number that is negative, not finite or above
/// `kMostInRecord`. No saved field can be below 0: amounts, units, counts, levels, indices and times all start there.
[[nodiscard]] bool IsSoundRecord(const Json& stored);
/// The same of a record's text; false when it does not parse.
[[nodiscard]] bool IsSoundRecordText(std::string_view text);

/// Keeps each record as "<saved id>.json" in the save folder. A saved id can come from downloaded data: one that
/// is not a safe file name is logged and refused, and its record is neither read nor written.
///
/// A file that cannot be read, that is not sound, or whose record refuses what it read (`ISavedData::CheckRead`), is
/// damaged, and so is a missing one of which `CopiesOf` has a copy, unless this run deleted it: the record is read
/// from the newest sound copy instead, or else starts fresh, and is written at the next pass, which keeps the damaged
/// file aside.
class JsonSerializer : public ISerializer {
 public:
  /// Both by saved id.
  using Texts = OrderedMap<std::string, std::string>;
  using Records = OrderedMap<std::string, std::shared_ptr<ISavedData>>;

  /// What one pass has written and deleted.
  struct Written {
    Texts texts;
    Records records;
    std::set<std::string> deletedIds;
  };

  /// A record is read against the present of `clock`, when there is one: no stamp of it lies after the clock.
  explicit JsonSerializer(SaveFolder folder, const ITimerService* clock = nullptr)
      : _folder(std::move(folder)), _clock(clock) {}

  [[nodiscard]] std::vector<std::shared_ptr<ISavedData>> dirtyData() const override { return _dirtyData.Values(); }
  [[nodiscard]] bool hasChanges() const override { return !_dirtyData.empty() || !_deleted.empty(); }
  void MarkDirty(const std::string& savedId, ISavedData& record) override;
  /// The records land together or not at all.
  void SerializeDirty() override;
  void Serialize(const std::string& savedId, ISavedData& record) override;
  /// A damaged file is logged, and kept aside before it is next replaced. Answers false when the record starts fresh.
  bool Deserialize(const std::string& savedId, ISavedData& record) override;
  /// It reads as gone at once, but the file goes with the next pass, so that a kill finds all of a change or none.
  void Delete(const std::string& savedId) override;

  /// Leaves the folder alone from now on, so that somebody else may wipe or replace it.
  void Close() { _closed = true; }
  [[nodiscard]] bool isClosed() const { return _closed; }

  /// The records whose file was found damaged since the last call, and whether each was restored from a copy.
  [[nodiscard]] std::vector<std::pair<std::string, bool>> TakeDamaged() { return std::exchange(_damaged, {}); }
  [[nodiscard]] bool IsLost(const std::string& savedId) const override { return _lost.contains(savedId); }

 protected:
  /// Writes `texts` and then the marked records as one pass, unmarks those, and says what it wrote.
  Written WritePass(Texts texts = {});

  /// Other copies of a record, the newest first, for when its file is damaged or missing. None here; none of a record
  /// that was deleted on purpose.
  [[nodiscard]] virtual std::vector<std::string> CopiesOf(const std::string& savedId) const;
  /// Older copies still, tried last and only for a file that is there but damaged, the newest first. None here.
  [[nodiscard]] virtual std::vector<std::string> KeptCopiesOf(const std::string& savedId) const;

 private:
  void WriteTexts(const Texts& texts, const std::set<std::string>& deletedIds);

  SaveFolder _folder;
  const ITimerService* _clock;
  Records _dirtyData;
  std::set<std::string> _unreadable;
  std::set<std::string> _lost;
  std::vector<std::pair<std::string, bool>> _damaged;
  std::set<std::string> _deleted;
  /// Deleted by a pass of this run.
  std::set<std::string> _removed;
  bool _closed = false;
};

}  // namespace qf::cranwork
