#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qf::cranwork {

class ISavedData;

/// Keeps saved records by their saved id, and knows which have changed since they were last written.
class ISerializer {
 public:
  virtual ~ISerializer() = default;

  /// In the order of first marking.
  [[nodiscard]] virtual std::vector<std::shared_ptr<ISavedData>> dirtyData() const = 0;
  /// Whether the next pass has anything to write or remove. When it cannot tell, it answers true.
  [[nodiscard]] virtual bool hasChanges() const { return true; }
  /// Changes nothing when the id is marked already.
  virtual void MarkDirty(const std::string& savedId, ISavedData& record) = 0;
  /// Writes every marked record. Throws when that fails, and they all stay marked.
  virtual void SerializeDirty() = 0;
  /// Writes one record at once.
  virtual void Serialize(const std::string& savedId, ISavedData& record) = 0;
  /// Fills the fields that were stored. When nothing readable was, answers false and leaves the record as it is.
  virtual bool Deserialize(const std::string& savedId, ISavedData& record) = 0;
  /// An id under which nothing is stored is no error.
  virtual void Delete(const std::string& savedId) = 0;
  /// Whether a record was stored under this id but could not be read, nor restored: it is fresh, yet the player had
  /// one.
  [[nodiscard]] virtual bool IsLost(const std::string& /*savedId*/) const { return false; }
};

}  // namespace qf::cranwork
