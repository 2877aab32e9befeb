#include "game/save/pending_items.h"

#include <algorithm>

#include "base/format.h"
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

}  // namespace

std::vector<PendingItems::Item> PendingItems::All() const {
  std::vector<Item> items;
  for (int i = 0, count = m_preferences.GetInt(DIRTY_LENGTH); i < count; ++i) {
    Item item{m_preferences.GetString(Format(DIRTY_KEY_FORMAT, i)),
              m_preferences.GetString(Format(DIRTY_VALUE_FORMAT, i)),
              m_preferences.HasKey(Format(kDirtyDeletedFormat, i))};
    // The back end would refuse every sync that held a nameless item.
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
  if (changes.empty()) return;
  std::vector<Item> items = All();
  for (const Item& change : changes) {
    if (const auto found = std::ranges::find(items, change.key, &Item::key); found != items.end()) {
      *found = change;
    } else {
      items.push_back(change);
    }
  }
  Store(items);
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

void PendingItems::Store(std::span<const Item> items) {
  for (int i = 0, count = m_preferences.GetInt(DIRTY_LENGTH); i < count; ++i) {
    for (const auto format : {DIRTY_KEY_FORMAT, DIRTY_VALUE_FORMAT, kDirtyDeletedFormat}) {
      m_preferences.DeleteKey(Format(format, i));
    }
  }
  m_preferences.DeleteKey(DIRTY_LENGTH);

  int count = 0;
  for (const Item& item : items) {
    m_preferences.SetString(Format(DIRTY_KEY_FORMAT, count), item.key);
    m_preferences.SetString(Format(DIRTY_VALUE_FORMAT, count), item.value);
    if (item.deleted) m_preferences.SetInt(Format(kDirtyDeletedFormat, count), 1);
    ++count;
  }
  if (count > 0) m_preferences.SetInt(DIRTY_LENGTH, count);
  m_preferences.Save();
}

}  // namespace qf::game
