#include "game/save/pending_items.h"

#include <algorithm>

#include "base/error.h"
#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "cranwork/runtime/json_serializer.h"
#include "engine/device/preferences.h"

namespace qf::game {
namespace {

constexpr std::string_view DIRTY_LENGTH = "dirty_persistence.length";
constexpr std::string_view DIRTY_KEY_FORMAT = "dirty_persistence.{0}.key";
constexpr std::string_view DIRTY_VALUE_FORMAT = "dirty_persistence.{0}.value";
/// Present only for a record that has been deleted.
constexpr std::string_view kDirtyDeletedFormat = "dirty_persistence.{0}.deleted";
/// The keys of the changes that could not be read, until their records are pending again; true for all.
constexpr std::string_view kUnreadKey = "pending_changes.unread";

}  // namespace

PendingItems::PendingItems(Preferences& preferences, Path file, Flush flush)
    : m_preferences(preferences), m_file(std::move(file)), m_flush(flush), m_items(Load()) {
  // Marked before the damaged file goes, so that a kill at any step finds what was lost.
  if (const auto mark = Json::TryParse(m_preferences.GetString(kUnreadKey)); mark && mark->isArray()) {
    for (const Json& key : mark->AsArray()) {
      if (key.isString()) m_unread.keys.insert(key.AsString());
    }
  } else if (mark && mark->isBool()) {
    m_unread.all = true;
  }
  if (!m_unread.empty()) RememberUnread();
  if (std::exchange(m_setAside, false)) SetAsideAsDamaged(m_file);
}

std::vector<PendingItems::Item> PendingItems::All() const { return m_items; }

std::vector<PendingItems::Item> PendingItems::Load() {
  try {
    const auto text = ReadFile(m_file, Links::Refuse);
    if (!text) return LoadFromPreferences();
    std::vector<Item> items;
    const Json file = Json::Parse(*text);
    for (const Json& stored : file.AsArray()) {
      if (auto item = Read(stored)) {
        items.push_back(std::move(*item));
        continue;
      }
      // A nameless item is no record's, and the back end would refuse every sync that held it. One without a
      // readable key may have been any record's.
      const Json* key = stored.isObject() ? stored.Find("key") : nullptr;
      if (key && key->isString()) {
        if (!key->AsString().empty()) m_unread.keys.insert(key->AsString());
      } else {
        m_unread.all = true;
      }
      LogWarning("A pending change cannot be read and is dropped: {0}", stored.Dump().substr(0, 200));
    }
    return items;
  } catch (const Error& error) {
    // What the save folder holds is the same; only its way to the cloud is lost, and the save sends it again.
    LogWarning("The pending changes cannot be read and are set aside: {0}", error.what());
    m_setAside = true;
    m_unread.all = true;
    return LoadFromPreferences();
  }
}

std::optional<PendingItems::Item> PendingItems::Read(const Json& stored) {
  if (!stored.isObject()) return std::nullopt;
  const Json* key = stored.Find("key");
  const Json* value = stored.Find("value");
  const Json* deleted = stored.Find("deleted");
  if (!key || !key->isString() || key->AsString().empty() || !value || !value->isString()) return std::nullopt;
  if (deleted && !deleted->isBool()) return std::nullopt;
  // The back end must not take such a value, and its record is sent again from the save in its place.
  if (!(deleted && deleted->AsBool()) && !cranwork::IsSoundRecordText(value->AsString())) return std::nullopt;
  return Item{key->AsString(), value->AsString(), deleted && deleted->AsBool()};
}

std::vector<PendingItems::Item> PendingItems::LoadFromPreferences() const {
  std::vector<Item> items;
  for (int i = 0, count = m_preferences.GetInt(DIRTY_LENGTH); i < count; ++i) {
    Item item{m_preferences.GetString(Format(DIRTY_KEY_FORMAT, i)),
              m_preferences.GetString(Format(DIRTY_VALUE_FORMAT, i)),
              m_preferences.HasKey(Format(kDirtyDeletedFormat, i))};
    if (!item.key.empty()) items.push_back(std::move(item));
  }
  return items;
}

std::vector<PendingItems::Item> PendingItems::TakeSendable() {
  std::vector<Item> items = All();
  const auto dropped = std::erase_if(items, [](const Item& item) {
    if (!IsSafePathComponent(item.key) || !IsSafePathComponent(item.key + ".json")) {
      LogError("The pending change of {0} is dropped: its key cannot be a file name", Json(item.key).Dump());
      return true;
    }
    if (!item.deleted && !cranwork::IsSoundRecordText(item.value)) {
      LogError("The pending change of {0} is dropped: it is no sound record", Json(item.key).Dump());
      return true;
    }
    return false;
  });
  if (dropped > 0) Store(items);
  return items;
}

void PendingItems::Put(std::span<const Item> changes) {
  if (!changes.empty()) Store(With(changes));
}

void PendingItems::PutAgain(std::span<const Item> changes) {
  Store(With(changes));
  if (!m_failing) ForgetUnread();
}

void PendingItems::Clear() {
  Store({});
  ForgetUnread();
}

std::vector<PendingItems::Item> PendingItems::With(std::span<const Item> changes) const {
  std::vector<Item> items = All();
  for (const Item& change : changes) {
    if (const auto found = std::ranges::find(items, change.key, &Item::key); found != items.end()) {
      *found = change;
    } else {
      items.push_back(change);
    }
  }
  return items;
}

void PendingItems::RememberUnread() {
  Json::Array keys(m_unread.keys.begin(), m_unread.keys.end());
  m_preferences.SetString(kUnreadKey, m_unread.all ? Json(true).Dump() : Json(std::move(keys)).Dump());
  m_preferences.Save();
}

void PendingItems::ForgetUnread() {
  if (std::exchange(m_unread, {}).empty() && !m_preferences.HasKey(kUnreadKey)) return;
  m_preferences.DeleteKey(kUnreadKey);
  m_preferences.Save();
}

void PendingItems::Confirm(std::span<const Item> sent) {
  std::vector<Item> items = All();
  std::erase_if(items, [&](const Item& item) {
    const auto found = std::ranges::find(sent, item.key, &Item::key);
    return found != sent.end() && found->value == item.value && found->deleted == item.deleted;
  });
  Store(items);
}

void PendingItems::RemoveWithPrefix(std::string_view prefix) {
  std::vector<Item> items = All();
  std::erase_if(items, [&](const Item& item) { return item.key.starts_with(prefix); });
  Store(items);
}

// The file is replaced whole, so a kill leaves the set before or after the change. A disk that refuses keeps the set
// here, and the next change tries again.
void PendingItems::Store(std::span<const Item> items) {
  m_items.assign(items.begin(), items.end());
  Json::Array stored;
  for (const Item& item : m_items) {
    Json::Object entry{{"key", item.key}, {"value", item.value}};
    if (item.deleted) entry.emplace_back("deleted", true);
    stored.emplace_back(std::move(entry));
  }
  try {
    WriteFileAtomically(m_file, Json(std::move(stored)).Dump(), m_flush);
    m_failing = false;
  } catch (const FileError& error) {
    if (!std::exchange(m_failing, true)) LogError("The pending changes cannot be saved: {0}", error.what());
    return;
  }
  DropFromPreferences();
}

// Only once the file holds the set: until then, the preferences are the copy that a start reads.
void PendingItems::DropFromPreferences() {
  for (int i = 0, count = m_preferences.GetInt(DIRTY_LENGTH); i < count; ++i) {
    for (const auto format : {DIRTY_KEY_FORMAT, DIRTY_VALUE_FORMAT, kDirtyDeletedFormat}) {
      m_preferences.DeleteKey(Format(format, i));
    }
  }
  m_preferences.DeleteKey(DIRTY_LENGTH);
}

}  // namespace qf::game
