#include "cranwork/runtime/json_serializer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

bool HasNoImpossibleNumber(const Json& value) {
  if (value.isNumber())
    return std::isfinite(value.AsDouble()) && value.AsDouble() >= 0 && value.AsDouble() <= kMostInRecord;
  if (value.isArray()) return std::ranges::all_of(value.AsArray(), HasNoImpossibleNumber);
  if (value.isObject()) {
    return std::ranges::all_of(value.AsObject(),
                               [](const Json::Member& member) { return HasNoImpossibleNumber(member.second); });
  }
  return true;
}

/// Whether what was stored is of the kinds that the record writes, where the two hold the same member. The fields
/// read a number from a text and a text from a number, which game data needs and a record written here never does.
bool HasKindsOf(const Json& written, const Json& stored) {
  if (written.isNumber() || stored.isNumber()) return written.isNumber() == stored.isNumber();
  if (written.isObject() && stored.isObject()) {
    return std::ranges::all_of(stored.AsObject(), [&](const Json::Member& member) {
      const Json* mine = written.Find(member.first);
      return !mine || HasKindsOf(*mine, member.second);
    });
  }
  if (written.isArray() && stored.isArray()) {
    const auto& mine = written.AsArray();
    const auto& theirs = stored.AsArray();
    for (std::size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
      if (!HasKindsOf(mine[i], theirs[i])) return false;
    }
    return true;
  }
  return written.isNull() || stored.isNull() ||
         (written.isString() == stored.isString() && written.isBool() == stored.isBool() &&
          written.isArray() == stored.isArray() && written.isObject() == stored.isObject());
}

/// Throws, leaving the record as it was.
void ReadRecord(const std::string& text, ISavedData& record, const FieldOptions& options) {
  const Json stored = Json::Parse(text);
  if (!stored.isObject()) throw JsonError("A saved record must be an object");
  if (!IsSoundRecord(stored)) throw JsonError("The saved record is empty, or holds an impossible number");
  const Json before = ToJson(record);
  try {
    ReadInto(stored, record, options);
    if (!HasKindsOf(ToJson(record), stored)) throw JsonError("A saved field holds a value of another kind");
    record.CheckRead();
  } catch (const JsonError&) {
    ReadInto(before, record);
    throw;
  }
}

}  // namespace

bool IsSoundRecord(const Json& stored) {
  // Every record is written with its stamps; support may leave them out, but an empty object holds nothing.
  return stored.isObject() && !stored.AsObject().empty() && HasNoImpossibleNumber(stored);
}

bool IsSoundRecordText(std::string_view text) {
  const auto stored = Json::TryParse(text);
  return stored && IsSoundRecord(*stored);
}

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
  const FieldOptions options{.present = _clock ? std::optional(_clock->timestamp()) : std::nullopt};
  std::vector<std::string> copies;
  try {
    if (const auto text = _folder.Read(FileName(savedId))) {
      ReadRecord(*text, record, options);
      return true;
    }
    // A record that this run deleted stays deleted; one that is new has no copy anywhere.
    if (_removed.contains(savedId)) return false;
    copies = CopiesOf(savedId);
    if (copies.empty()) return false;
    LogError("{0} is missing", FileName(savedId));
  } catch (const Error& error) {
    LogError("{0}: {1}", FileName(savedId), error.what());
    // Only a file that is there was the player's for sure.
    copies = CopiesOf(savedId);
    std::ranges::move(KeptCopiesOf(savedId), std::back_inserter(copies));
  }

  // Written at the next pass, the record takes the damaged file's place, which is kept aside then.
  _unreadable.insert(savedId);
  const bool restored = std::ranges::any_of(copies, [&](const std::string& copy) {
    try {
      ReadRecord(copy, record, options);
      return true;
    } catch (const Error& error) {
      LogWarning("A copy of {0} cannot be read either: {1}", FileName(savedId), error.what());
      return false;
    }
  });
  if (restored) {
    LogWarning("{0} is restored from its latest sound copy", FileName(savedId));
  } else {
    _lost.insert(savedId);
  }
  _damaged.emplace_back(savedId, restored);
  MarkDirty(savedId, record);
  return restored;
}

std::vector<std::string> JsonSerializer::CopiesOf(const std::string& /*savedId*/) const { return {}; }

std::vector<std::string> JsonSerializer::KeptCopiesOf(const std::string& /*savedId*/) const { return {}; }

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
  for (const auto& [savedId, text] : texts) _removed.erase(savedId);
  _removed.insert(deletedIds.begin(), deletedIds.end());
}

}  // namespace qf::cranwork
