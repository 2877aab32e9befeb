#include "game/save/pending_items.h"

#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "support/full_disk.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A device from before the pending changes had a file: its preferences hold them, beside a preference of its own.
constexpr std::string_view kOldPreferences = R"({
  "dirty_persistence.length": 2,
  "dirty_persistence.0.key": "hard_currency", "dirty_persistence.0.value": "{\"_amount\":5.0}",
  "dirty_persistence.1.key": "spare", "dirty_persistence.1.value": "", "dirty_persistence.1.deleted": 1,
  "volume": 3
})";

// A start reads an item only when its value is a sound record, as `{"n":1}` is and `{}` is not.
struct PendingOnDisk : testing::Test {
  /// What a start reads, as "key=value", "key deleted".
  std::vector<std::string> Loaded() {
    Preferences preferences(prefsFile, Flush::No);
    std::vector<std::string> lines;
    for (const auto& item : PendingItems(preferences, file, Flush::No).All()) {
      lines.push_back(item.deleted ? item.key + " deleted" : item.key + "=" + item.value);
    }
    return lines;
  }

  TempFolder folder;
  Path file = folder / PendingItems::kFileName;
  Path prefsFile = folder / "preferences.json";
  LogCapture log;
};

TEST_F(PendingOnDisk, AnOldDevicesPreferencesLoadAsBeforeUntilTheFileHoldsThem) {
  WriteFile(prefsFile, kOldPreferences);
  EXPECT_THAT(Loaded(), ElementsAre("hard_currency={\"_amount\":5.0}", "spare deleted"));
  EXPECT_FALSE(std::filesystem::exists(file)) << "reading writes nothing";

  {
    Preferences preferences(prefsFile, Flush::No);
    PendingItems pending(preferences, file, Flush::No);
    pending.Put(std::vector<PendingItems::Item>{{"main_game", "{\"n\":1}"}});
    EXPECT_FALSE(preferences.HasKey("dirty_persistence.length"));
    EXPECT_EQ(preferences.GetInt("volume"), 3);
  }
  EXPECT_THAT(Loaded(), ElementsAre("hard_currency={\"_amount\":5.0}", "spare deleted", "main_game={\"n\":1}"));
  EXPECT_THAT(ReadFile(prefsFile).value(), testing::Not(testing::HasSubstr("dirty_persistence")));
}

// A kill at each step of a change: before the file is replaced, after it but before the preferences let go of the
// old copy, and after both. Each start finds the set before or after the change, never a mix, and never an item twice.
TEST_F(PendingOnDisk, AKillAtEachStepOfAChangeLosesNothingAndDoublesNothing) {
  struct Step {
    const char* name;
    bool fileReplaced;
    bool preferencesWritten;
  };
  for (const Step step :
       {Step{"before the file", false, false}, Step{"between the two", true, false}, Step{"after both", true, true}}) {
    SCOPED_TRACE(step.name);
    std::filesystem::remove(file);
    WriteFile(prefsFile, kOldPreferences);
    {
      Preferences preferences(prefsFile, Flush::No);
      PendingItems pending(preferences, file, Flush::No);
      pending.Put(std::vector<PendingItems::Item>{{"hard_currency", "{\"_amount\":6.0}"}});
      pending.Put(std::vector<PendingItems::Item>{{"main_game", "{\"n\":1}"}});
      preferences.Seal();
    }
    // What the disk held at the kill: the preferences of before the change, and the file as the step left it.
    if (!step.preferencesWritten) WriteFile(prefsFile, kOldPreferences);
    if (!step.fileReplaced) std::filesystem::remove(file);

    const auto expected =
        step.fileReplaced
            ? std::vector<std::string>{"hard_currency={\"_amount\":6.0}", "spare deleted", "main_game={\"n\":1}"}
            : std::vector<std::string>{"hard_currency={\"_amount\":5.0}", "spare deleted"};
    EXPECT_EQ(Loaded(), expected);
    {
      Preferences preferences(prefsFile, Flush::No);
      PendingItems pending(preferences, file, Flush::No);
      pending.Confirm(pending.All());
    }
    EXPECT_THAT(Loaded(), IsEmpty()) << "confirmed once, nothing comes back from the old copy";
  }
  EXPECT_THAT(log.errors, IsEmpty());
}

// Each item is read alone: those of the wrong kind are dropped and told of, so that the save sends their records again;
// without a key, any record may have been it. What was lost is told at every start, whatever kill cuts one short, until
// the records stand pending again.
TEST_F(PendingOnDisk, AnItemOfTheWrongKindIsDroppedAloneAndToldOfUntilItsRecordIsPendingAgain) {
  const auto unread = [&] {
    Preferences preferences(prefsFile, Flush::No);
    return PendingItems(preferences, file, Flush::No).unread();
  };
  const auto putAgain = [&](std::vector<PendingItems::Item> changes) {
    Preferences preferences(prefsFile, Flush::No);
    PendingItems(preferences, file, Flush::No).PutAgain(changes);
  };
  WriteFile(file, R"([{"key":"a","value":"{\"n\":1}"},{"key":"b","value":7},{"key":"c"},
                      {"key":"d","value":"{\"n\":1}","deleted":"yes"},{"key":"","value":"{\"n\":1}"},
                      {"key":"e","value":"","deleted":true},{"key":"f","value":"{\"n\":"}])");
  EXPECT_THAT(Loaded(), ElementsAre("a={\"n\":1}", "e deleted"));
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(unread().all);
    EXPECT_THAT(unread().keys, ElementsAre("b", "c", "d", "f"));
  }
  putAgain({{"b", "{\"n\":1}"}});
  EXPECT_TRUE(unread().empty());
  EXPECT_THAT(Loaded(), ElementsAre("a={\"n\":1}", "e deleted", "b={\"n\":1}"));

  for (const char* damaged : {R"([{"key":"a","value":"{\"n\":1}"},7])", R"([{"value":"{\"n\":1}"}])", "{}", "[{"}) {
    SCOPED_TRACE(damaged);
    WriteFile(file, damaged);
    EXPECT_TRUE(unread().all);
    EXPECT_TRUE(unread().all) << "after the file has gone aside";
    putAgain({});
    EXPECT_TRUE(unread().empty());
  }
}

TEST_F(PendingOnDisk, ADamagedFileOrALinkIsSetAsideAndADiskThatRefusesIsTriedAgain) {
  WriteFile(file, R"([{"key":"hard_currency","value":)");
  EXPECT_THAT(Loaded(), IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
  EXPECT_EQ(log.warnings.size(), 1u);

  const Path elsewhere = folder / "elsewhere.json";
  WriteFile(elsewhere, R"([{"key":"hard_currency","value":"{\"n\":1}"}])");
  std::filesystem::create_symlink(elsewhere, file);
  EXPECT_THAT(Loaded(), IsEmpty()) << "a link is not followed";
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(file)));

  Preferences preferences(prefsFile, Flush::No);
  PendingItems pending(preferences, file, Flush::No);
  {
    const FullDisk full;
    pending.Put(std::vector<PendingItems::Item>{{"hard_currency", "{\"n\":1}"}});
    pending.Put(std::vector<PendingItems::Item>{{"main_game", "{\"n\":1}"}});
  }
  EXPECT_EQ(pending.All().size(), 2u) << "kept while the disk refuses";
  EXPECT_EQ(log.errors.size(), 1u) << "told of once";
  pending.Put(std::vector<PendingItems::Item>{{"tutorial", "{\"n\":1}"}});
  EXPECT_EQ(Loaded().size(), 3u);
}

}  // namespace
}  // namespace qf::game
