/*
 * Carries the notices of a pause to the game's return in a small binary file. Serialize encodes
 * the records and replaces the file, Deserialize reads it back and decodes it, and both do so
 * under one lock for the whole process. Writer and Reader are mirror images, so a change to a
 * field or its order has to be made in Encode and Decode together. File errors are logged and not
 * passed on to the caller.
 */
#include "game/notifications/notifications_file.h"

#include <cstdint>
#include <limits>
#include <mutex>

#include "base/error.h"
#include "base/log.h"
#include "base/numeric.h"

namespace qf::game {
namespace {

/// From 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochTicks = 116'444'736'000'000'000;
// A tick is 100 ns, so a millisecond holds 10,000 of them.
constexpr std::int64_t kTicksPerMilli = 10'000;

/// Every read and write of the file takes it, as a process may hold several games.
std::mutex& FileLock() {
  // Built on first use, which the language makes safe across threads. It is not recursive, so code
  // that holds it must not call Serialize or Deserialize.
  static std::mutex lock;
  return lock;
}

class Writer {
 public:
  void Int32(std::int32_t value) { Bytes(static_cast<std::uint32_t>(value), 4); }
  void Int64(std::int64_t value) { Bytes(static_cast<std::uint64_t>(value), 8); }
  void Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The body runs at least once, so an empty text still writes its length as one zero byte. A
    // length of 300 becomes 0xAC, 0x02: the low seven bits with the top bit set, then the
    // remaining 2.
    do {
      const auto low = static_cast<unsigned char>(length & 0x7F);
      length >>= 7;
      m_bytes.push_back(static_cast<char>(length != 0 ? low | 0x80 : low));
    } while (length != 0);
    m_bytes.append(text);
  }
  [[nodiscard]] std::string Take() { return std::move(m_bytes); }

 private:
  void Bytes(std::uint64_t value, int count) {
    // Shifting fixes the order as lowest byte first, whatever the machine's own.
    for (int i = 0; i < count; ++i) m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }

  std::string m_bytes;
};

// Only views the bytes, which must outlive it; the texts it returns are copies.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

  std::int32_t Int32() { return static_cast<std::int32_t>(Bytes(4)); }
  std::int64_t Int64() { return static_cast<std::int64_t>(Bytes(8)); }
  std::string Text() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // Shift 28 is the fifth group, enough for 32 bits; a sixth is refused.
      if (shift > 28) throw Error("a text's length is too long");
      const auto byte = static_cast<unsigned char>(Take(1).front());
      length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) break;
    }
    return std::string(Take(length));
  }

 private:
  std::uint64_t Bytes(int count) {
    const std::string_view bytes = Take(count);
    std::uint64_t value = 0;
    // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign over the
    // higher bits.
    for (int i = 0; i < count; ++i)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
  }
  std::string_view Take(std::size_t count) {
    // The position does not pass the size, so this subtraction cannot wrap, whereas adding a huge
    // count to the position could.
    if (count > m_bytes.size() - m_position) throw Error("the file ends inside a record");
    const std::string_view taken = m_bytes.substr(m_position, count);
    m_position += count;
    return taken;
  }

  std::string_view m_bytes;
  std::size_t m_position = 0;
};

std::int64_t ToFileTime(Millis utc) { return SaturatingAdd(SaturatingMultiply(utc, kTicksPerMilli), kEpochTicks); }

Millis FromFileTime(std::int64_t ticks) {
  // Floor, so that a tick before 1970 stays before it.
  const std::int64_t since = SaturatingSubtract(ticks, kEpochTicks);
  // Division rounds towards zero, so a negative remainder takes one more off: -1 tick gives 0 with
  // remainder -1, and so -1 ms.
  return since / kTicksPerMilli - (since % kTicksPerMilli < 0 ? 1 : 0);
}

}  // namespace

std::string PushNotificationsSerializer::Encode(std::span<const PushNotification> notifications) {
  Writer writer;
  writer.Int32(static_cast<std::int32_t>(notifications.size()));
  for (const PushNotification& notification : notifications) {
    writer.Int32(notification.ID);
    writer.Text(notification.Title);
    writer.Text(notification.Message);
    writer.Int32(notification.SecondsFromNow);
    writer.Text(notification.IntentData);
    writer.Int64(ToFileTime(notification.ScheduledTime));
  }
  return writer.Take();
}

std::vector<PushNotification> PushNotificationsSerializer::Decode(std::string_view bytes) {
  std::vector<PushNotification> notifications;
  Reader reader(bytes);
  try {
    const std::int32_t count = reader.Int32();
    // The count is not trusted: each record is read only while the bytes hold it.
    for (std::int32_t i = 0; i < count; ++i) {
      // Added to the list only once all its fields are read, so an error midway drops this record
      // and keeps those before it. A negative count reads none.
      PushNotification notification;
      notification.ID = reader.Int32();
      notification.Title = reader.Text();
      notification.Message = reader.Text();
      notification.SecondsFromNow = reader.Int32();
      notification.IntentData = reader.Text();
      notification.ScheduledTime = FromFileTime(reader.Int64());
      notifications.push_back(std::move(notification));
    }
  } catch (const Error& error) {
    LogError("[PushNotificationsSerializer].[Deserialize] Error reading notifications file: {0}", error.what());
  }
  return notifications;
}

void PushNotificationsSerializer::Serialize(const Path& dataFolder, std::span<const PushNotification> notifications) {
  const std::scoped_lock lock(FileLock());
  try {
    WriteFileAtomically(dataFolder / kFileName, Encode(notifications), Flush::No);
  } catch (const std::exception& error) {
    LogError("[PushNotificationsSerializer].[Serialize] Error writing notifications file: {0}", error.what());
  }
}

std::vector<PushNotification> PushNotificationsSerializer::Deserialize(const Path& dataFolder) {
  const std::scoped_lock lock(FileLock());
  std::optional<std::string> bytes;
  try {
    // A failed read leaves bytes unset, so the caller gets an empty list, just as when there is no
    // file.
    bytes = ReadOwnFile(dataFolder / kFileName);
  } catch (const std::exception& error) {
    LogError("[PushNotificationsSerializer].[Deserialize] Error reading notifications file: {0}", error.what());
  }
  return bytes ? Decode(*bytes) : std::vector<PushNotification>{};
}

}  // namespace qf::game
