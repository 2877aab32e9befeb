#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/time.h"

namespace qf::game {

/// One notice scheduled during a pause, kept until the game is back to tell what became of it.
struct PushNotification {
  /// The platform's identifier.
  int ID = 0;
  std::string Title;
  std::string Message;
  int SecondsFromNow = 0;
  /// The scheduler's tag, such as "stale_player".
  std::string IntentData;
  /// When it was scheduled, in UTC.
  Millis ScheduledTime = 0;

  bool operator==(const PushNotification&) const = default;
};

/// "notifications.bin" in the data folder: the notices of the present pause. Its layout is fixed, little-endian:
/// an int32 count, then each record as int32 ID, Title, Message, int32 SecondsFromNow, IntentData, and int64
/// ScheduledTime in 100 ns ticks since 1601-01-01 UTC. A text is its UTF-8 length in 7-bit groups (lowest first, the
/// top bit set while more follow), then its bytes. Bytes after the last record are ignored.
class PushNotificationsSerializer {
 public:
  static constexpr std::string_view kFileName = "notifications.bin";

  [[nodiscard]] static std::string Encode(std::span<const PushNotification> notifications);
  /// The records that are whole, in order; a count or a length that runs past the bytes ends the reading there,
  /// and logs an error.
  [[nodiscard]] static std::vector<PushNotification> Decode(std::string_view bytes);

  /// Replaces the file whole, so that a kill leaves the old one or the new one. A failure is logged.
  static void Serialize(const Path& dataFolder, std::span<const PushNotification> notifications);
  /// Empty when there is no file.
  [[nodiscard]] static std::vector<PushNotification> Deserialize(const Path& dataFolder);
};

}  // namespace qf::game
