/*
 * Writes preferences through one object and reads them through another on the same path, so the
 * checks cover what reached the disk. Captured logs show how often a damaged file or a failing
 * write is reported. Time enters as the argument of Poll, so the retry is tested without waiting.
 */
#include "engine/device/preferences.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

TEST(PreferencesTest, ValuesKeepTheirKindAcrossRuns) {
  const TempFolder folder;
  {
    Preferences first(folder / "prefs.json");
    first.SetInt("int", -3);
    first.SetFloat("whole", 2);
    first.SetFloat("tenth", 0.1f);
    // JSON has no NaN, so this entry must not spoil the file for its neighbours.
    first.SetFloat("broken", NAN);
    first.SetString("text", "7");
    first.SetInt("gone", 1);
    first.DeleteKey("gone");
  }
  const Preferences second(folder / "prefs.json");
  EXPECT_EQ(second.GetInt("int"), -3);
  EXPECT_EQ(second.GetFloat("whole"), 2);
  EXPECT_EQ(second.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(second.GetString("text"), "7");
  // Text that looks like a number is still not an int, so the given default 9 comes back.
  EXPECT_EQ(second.GetInt("text", 9), 9);
  EXPECT_FALSE(second.HasKey("gone"));
}

TEST(PreferencesTest, ADamagedFileIsSetAside) {
  // The last sample is valid JSON, but an object as a value condemns the whole file: even the good
  // "a" is dropped.
  for (const char* damage : {"", "{\"a\": 1, \"b", "[1]", "{\"a\": 1, \"b\": {}}"}) {
    const TempFolder folder;
    const LogCapture log;
    WriteFile(folder / "prefs.json", damage);

    EXPECT_FALSE(Preferences(folder / "prefs.json").HasKey("a"));
    EXPECT_EQ(ReadFile(folder / "prefs.json.damaged"), damage);
    EXPECT_EQ(log.warnings.size(), 1);
  }
}

TEST(PreferencesTest, AFailingDiskIsLoggedOnceAndTriedAgain) {
  const TempFolder folder;
  const LogCapture log;
  const Path file = folder / "blocked/prefs.json";
  // A plain file where the folder should be makes each write fail until it is removed.
  WriteFile(folder / "blocked", "");
  Preferences preferences(file);
  preferences.SetInt("a", 1);
  preferences.Poll(0);
  preferences.Poll(1);
  EXPECT_EQ(log.errors.size(), 1);

  std::filesystem::remove(folder / "blocked");
  // Twice a second at the most.
  preferences.Poll(1.25);
  EXPECT_EQ(ReadFile(file), std::nullopt);
  // The try at 1 failed, so 1.25 is too early, while 1.5 is half a second later and writes.
  preferences.Poll(1.5);
  EXPECT_EQ(Preferences(file).GetInt("a"), 1);
}

}  // namespace
}  // namespace qf
