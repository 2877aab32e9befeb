#pragma once

#include "server/api/call.h"

// The cloud save: a player's records, each an opaque text under a key.
namespace qf::server {

struct PersistenceItem {
  std::string key;
  std::string value;
  bool deleted = false;

  void Describe(Fields& f) {
    f("Key", key);
    f("Value", value);
    f("Deleted", deleted);
  }
};

/// In the order of their keys.
[[nodiscard]] std::vector<PersistenceItem> RecordsOf(Database& db, std::string_view player);
/// Writes the record, or removes it when it is marked as deleted.
void StoreRecord(Database& db, std::string_view player, const PersistenceItem& item);
/// Notes that the save was changed here, so that no device may write over it before it has read it.
void MarkSaveEdited(Database& db, std::string_view player, Millis now);

Json ReadSave(Call& call);
Json WriteSave(Call& call);
Json DeleteRecords(Call& call);
Json CreateSnapshot(Call& call);
Json LoadSnapshot(Call& call);

}  // namespace qf::server
