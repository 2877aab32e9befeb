/*
 * Checks the file of scheduled notifications against bytes spelled out by hand, so that the writer
 * and the reader cannot agree on a wrong layout unnoticed. The tests compare the bytes of two
 * sample records with what Serialize writes, give damaged variants of them to Deserialize, and
 * kill a process while it rewrites the file.
 */
#include "game/notifications/notifications_file.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf::game {
namespace {

using testing::IsEmpty;

/// The file's layout, written out byte by byte.
struct Layout {
  std::string bytes;

  Layout& Int32(std::uint32_t value) { return Little(value, 4); }
  Layout& Int64(std::uint64_t value) { return Little(value, 8); }
  Layout& Byte(unsigned char value) {
    bytes.push_back(static_cast<char>(value));
    return *this;
  }
  Layout& Raw(std::string_view text) {
    bytes.append(text);
    return *this;
  }
  // Lowest byte first: 86400 is 0x00015180, so it becomes 80 51 01 00.
  Layout& Little(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) Byte(static_cast<unsigned char>(value >> (8 * i)));
    return *this;
  }
};

// Between them the two records cover a character of two bytes in UTF-8, a length that takes two
// bytes, a negative ID, empty strings and a time of 0.
const PushNotification kFirst{7, "Hé", std::string(200, 'm'), 86400, "stale_player", 1'700'000'000'000};
const PushNotification kSecond{-2, "", "x", 1, "", 0};

// Text follows its length in bytes, which is stored seven bits to a byte, lowest first, with the
// top bit set while more follow: 200 becomes 0xC8 0x01.
std::string TwoRecords() {
  // 1.7e12 ms after 1970 is 133444736000000000 ticks of 100 ns after 1601; 1970 itself is 116444736000000000.
  return Layout()
      .Int32(2)
      .Int32(7)
      .Byte(3)
      .Raw("H\xC3\xA9")
      .Byte(0xC8)
      .Byte(0x01)
      .Raw(std::string(200, 'm'))
      .Int32(86400)
      .Byte(12)
      .Raw("stale_player")
      .Int64(133'444'736'000'000'000)
      .Int32(0xFFFFFFFE)
      .Byte(0)
      .Byte(1)
      .Raw("x")
      .Int32(1)
      .Byte(0)
      .Int64(116'444'736'000'000'000)
      .bytes;
}

TEST(NotificationsFileTest, WritesTheLayoutByteForByteAndReadsItBack) {
  TempFolder folder;
  const std::vector<PushNotification> written{kFirst, kSecond};
  PushNotificationsSerializer::Serialize(folder.path(), written);
  const auto bytes = ReadFile(folder.path() / "notifications.bin");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, TwoRecords());
  EXPECT_EQ(PushNotificationsSerializer::Deserialize(folder.path()), written);

  PushNotificationsSerializer::Serialize(folder.path(), {});
  EXPECT_EQ(ReadFile(folder.path() / "notifications.bin"), std::string(4, '\0')) << "an empty list is a count of 0";
}

// A damaged file gives the records that are whole, and never trusts its count or a length beyond its bytes.
TEST(NotificationsFileTest, ADamagedFileIsReadAsFarAsItIsWhole) {
  const std::string whole = TwoRecords();
  // The ten extra bytes hold an ID (4), a title with its length (1 + 3) and the length of the
  // message (2), so the data ends just where the 200 bytes of message should start.
  const std::string thirdCut = Layout().Int32(3).Raw(whole.substr(4)).Raw(whole.substr(4, 10)).bytes;
  const std::string hugeCount = Layout().Int32(0x7FFFFFFF).Raw(whole.substr(4)).bytes;
  // Four groups of seven set bits claim 268435455 bytes, where only two follow.
  const std::string hugeLength = Layout().Int32(1).Int32(1).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x7F).Raw("ab").bytes;
  const std::string overlongLength = Layout().Int32(1).Int32(1).Raw(std::string(6, '\xFF')).bytes;
  const struct {
    std::string_view name;
    std::string bytes;
    std::vector<PushNotification> records;
    bool error;
  } cases[] = {
      {"missing file", "", {}, false},
      {"whole, with bytes after", whole + "trailing", {kFirst, kSecond}, false},
      {"cut inside the third record", thirdCut, {kFirst, kSecond}, true},
      {"a count beyond the records", hugeCount, {kFirst, kSecond}, true},
      {"a negative count", Layout().Int32(0xFFFFFFFF).Raw(whole.substr(4)).bytes, {}, false},
      {"a length beyond the bytes", hugeLength, {}, true},
      {"a length of more than five groups", overlongLength, {}, true},
      {"shorter than a count", std::string("\x01\x00", 2), {}, true},
  };
  for (const auto& [name, bytes, records, error] : cases) {
    SCOPED_TRACE(name);
    TempFolder folder;
    // The case is picked out by its name; under another name it would write an empty file instead.
    if (name != "missing file") WriteFile(folder.path() / "notifications.bin", bytes);
    LogCapture log;
    EXPECT_EQ(PushNotificationsSerializer::Deserialize(folder.path()), records);
    EXPECT_EQ(log.errors.size(), error ? 1U : 0U);
  }
}

// A process killed while it rewrites the file leaves one that reads whole: the old list or the new one.
TEST(NotificationsFileTest, AKillWhileWritingLeavesAReadableFile) {
  TempFolder folder;
  std::vector<PushNotification> longList(300, kFirst);
  const std::vector<PushNotification> shortList{kSecond};
  // A whole file exists before the first round, so a child killed before it has written anything
  // still leaves a readable one.
  PushNotificationsSerializer::Serialize(folder.path(), shortList);
  for (int kill = 0; kill < 20; ++kill) {
    const pid_t child = fork();
    // A failed fork returns -1, and kill with that value would signal every process that this one
    // may signal.
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot go on to run the parent's checks.
      for (int i = 0;; ++i) PushNotificationsSerializer::Serialize(folder.path(), i % 2 ? shortList : longList);
    }
    usleep(static_cast<useconds_t>(500 + kill * 337));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that nothing writes the file while it is read.
    waitpid(child, &status, 0);
    LogCapture log;
    const auto read = PushNotificationsSerializer::Deserialize(folder.path());
    EXPECT_TRUE(read == shortList || read == longList) << kill << ": " << read.size() << " records";
    EXPECT_THAT(log.errors, IsEmpty()) << kill;
  }
}

}  // namespace
}  // namespace qf::game
