/*
 * Builds archives in memory and checks reading, verifying and extracting them. Most tests go
 * through Extract and then look at the temporary folder itself, not just at the target inside it,
 * so leftovers beside the target are noticed too. Refusals arrive as exceptions, whereas a
 * cancelled extraction returns false.
 */
#include "engine/assets/zip_archive.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace qf {
namespace {

using std::filesystem::is_empty;

bool Extract(std::string bytes, const Path& folder, const ExtractOptions& options = {}) {
  return ExtractZip(ZipArchive::FromBytes(std::move(bytes)), folder, options);
}

TEST(ZipArchiveTest, ReadsBackWhatItWroteWithAFixedDate) {
  const TempFolder folder;
  const std::string bytes = WriteZip({{"a/é.json", std::string(9000, 'x')}, {"b.png", "picture"}, {"empty", ""}});
  WriteFile(folder / "a.zip", bytes);
  const auto archive = ZipArchive::Open(folder / "a.zip");

  EXPECT_EQ(archive.Read("a/é.json"), std::string(9000, 'x'));
  EXPECT_EQ(archive.Read("empty"), "");
  // A missing entry gives nullopt, which keeps it apart from the empty entry above.
  EXPECT_EQ(archive.Read("missing"), std::nullopt);
  // Offset 10 of a ZIP local header holds time, then date, both little-endian: 12 << 11 = 0x6000,
  // and (2000 - 1980) << 9 | 1 << 5 | 1 = 0x2821. The explicit length is needed because the first
  // byte is zero.
  EXPECT_EQ(bytes.substr(10, 4), std::string("\x00\x60\x21\x28", 4)) << "noon on 2000-01-01";
  EXPECT_TRUE(ZipArchive::FromBytes(WriteZip({})).entries().empty());
}

TEST(ZipArchiveTest, DamageIsFoundAndLeavesNothingBehind) {
  const TempFolder folder;
  const std::string sound = BuildZip({{"a", "first"}, {"b", "second"}});
  for (const std::string& damaged :
       {std::string(), sound.substr(0, sound.size() / 2), ReplaceAll(sound, "second", "secund")}) {
    EXPECT_THROW(ZipArchive::FromBytes(damaged).Verify(), ZipError);
    EXPECT_THROW(Extract(damaged, folder / "out"), ZipError);
    EXPECT_TRUE(is_empty(folder.path()));
  }
  EXPECT_THROW(std::ignore = ZipArchive::Open(folder / "missing.zip"), ZipError);
}

TEST(ZipArchiveTest, AnUnsafeEntryRefusesTheWholeArchive) {
  const TempFolder folder;
  const RawZipEntry unsafe[] = {
      {"../x", "1"}, {"a/../../x", "1"}, {folder / "x", "1"}, {"..\\x", "1"}, {"link", "/etc", true}};
  for (const RawZipEntry& entry : unsafe) {
    for (const bool flatten : {false, true}) {
      // The good entry comes first, so checking names only as each entry is written would leave it
      // behind. Flattening would reduce "../x" to a plain name, yet the archive is still refused.
      EXPECT_THROW(Extract(BuildZip({{"fine", "1"}, entry}), folder / "out", {.flatten = flatten}), ZipError);
      EXPECT_TRUE(is_empty(folder.path())) << entry.name;
    }
  }
}

TEST(ZipArchiveTest, ExtractsBesideWhatIsThere) {
  const TempFolder folder;
  const std::string bytes = BuildZip({{"a/", ""}, {"a/X.json", "1"}, {"b/x.json", "2"}});
  EXPECT_TRUE(Extract(bytes, folder / "out"));
  EXPECT_THROW(Extract(bytes, folder / "out", {.overwrite = false}), FileError);

  std::vector<float> progress;
  const auto record = [&](float done) { return progress.push_back(done), true; };
  EXPECT_TRUE(Extract(bytes, folder / "out", {.flatten = true, .lowerCase = true, .onProgress = record}));
  EXPECT_EQ(ReadFile(folder / "out/a/X.json"), "1");
  // Flattened and lower-cased, both files become x.json, and the later one wins. The earlier
  // out/a/X.json stays untouched.
  EXPECT_EQ(ReadFile(folder / "out/x.json"), "2");
  // The folder entry "a/" does not count as a step, so two files give 1/2 and 2/2.
  EXPECT_THAT(progress, testing::ElementsAre(0.5f, 1));
}

TEST(ZipArchiveTest, ACancelledExtractionSaysSoAndLeavesNoFolder) {
  const TempFolder folder;
  EXPECT_FALSE(
      Extract(BuildZip({{"a", "1"}, {"b", "2"}}), folder / "out", {.onProgress = [](float) { return false; }}));
  EXPECT_TRUE(is_empty(folder.path()));
}

}  // namespace
}  // namespace qf
