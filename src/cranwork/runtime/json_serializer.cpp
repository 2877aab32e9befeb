#include "cranwork/runtime/json_serializer.h"

#include "base/log.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {
namespace {

std::string FileName(const std::string& savedId) { return savedId + ".json"; }

bool CheckSavedId(const std::string& savedId) {
  if (IsSafePathComponent(savedId) && IsSafePathComponent(FileName(savedId))) return true;
  LogError("The saved id {0} cannot be a file name", Json(savedId).Dump());
  return false;
}

/// Throws, leaving the record as it was.
void ReadRecord(const std::string& text, ISavedData& record, const FieldOptions& options) {
  const Json stored = Json::Parse(text);
  if (!stored.isObject()) throw JsonError("A saved record must be an object");
  const Json before = ToJson(record);
  try {
    ReadInto(stored, record, options);
  } catch (const JsonError&) {
    ReadInto(before, record);
    throw;
  }
}

}  // namespace

void JsonSerializer::MarkDirty(const std::string& savedId, ISavedData& record) {
  if (!_dirtyData.contains(savedId) && CheckSavedId(savedId)) _dirtyData.TryAdd(savedId, record.shared_from_this());
}

void JsonSerializer::SerializeDirty() { WritePass(); }

void JsonSerializer::Serialize(const std::string& savedId, ISavedData& record) {
  // The deletions that are waiting belong to the next pass, and must not land without the rest of it.
  if (CheckSavedId(savedId)) WriteTexts({{savedId, ToJson(record).Dump()}}, {});
}

bool JsonSerializer::Deserialize(const std::string& savedId, ISavedData& record) {
  if (!CheckSavedId(savedId) || _deleted.contains(savedId)) return false;
  try {
    const auto text = _folder.Read(FileName(savedId));
    if (text) ReadRecord(*text, record, {.present = _clock ? std::optional(_clock->timestamp()) : std::nullopt});
    return text.has_value();
  } catch (const Error& error) {
    LogError("{0}: {1}", FileName(savedId), error.what());
    _unreadable.insert(savedId);
    return false;
  }
}

void JsonSerializer::Delete(const std::string& savedId) {
  if (CheckSavedId(savedId)) _deleted.insert(savedId);
}

JsonSerializer::Written JsonSerializer::WritePass(Texts texts) {
  if (_closed) return {};
  for (const auto& [savedId, record] : _dirtyData) texts[savedId] = ToJson(*record).Dump();
  auto deletedIds = _deleted;
  std::erase_if(deletedIds, [&](const std::string& savedId) { return texts.contains(savedId); });
  WriteTexts(texts, deletedIds);
  return {std::move(texts), std::exchange(_dirtyData, {}), std::move(deletedIds)};
}

void JsonSerializer::WriteTexts(const Texts& texts, const std::set<std::string>& deletedIds) {
  if (_closed) return;
  SaveFolder::Files files;
  for (const auto& [savedId, text] : texts) {
    if (_unreadable.contains(savedId)) _folder.KeepAside(FileName(savedId));
    _unreadable.erase(savedId);
    files.TryAdd(FileName(savedId), text);
  }
  for (const std::string& savedId : deletedIds) files.TryAdd(FileName(savedId), std::nullopt);
  _folder.Write(std::move(files));
  std::erase_if(_deleted, [&](const std::string& id) { return texts.contains(id) || deletedIds.contains(id); });
}

}  // namespace qf::cranwork
