#include "base/files.h"

#include <gtest/gtest.h>

#include "base/format.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using namespace std::string_view_literals;

TEST(Files, OutsideNamesCannotLeaveTheirFolder) {
  for (const auto name : {""sv, "."sv, ".."sv, "a/b"sv, "a\\b"sv, "a\0b"sv}) EXPECT_FALSE(IsSafePathComponent(name));
  for (const auto path : {"/a", "a/../b", "a//b", "a/"}) EXPECT_FALSE(IsSafeRelativePath(path)) << path;
  EXPECT_TRUE(IsSafeRelativePath("asset_bundles/main..hd"));
}

TEST(Files, ReplacingLeavesOneWholeFileAndNothingElse) {
  const TempFolder folder;
  EXPECT_EQ(ReadFile(folder / "deep/save.json"), std::nullopt);
  WriteFileAtomically(folder / "deep/save.json", "old and longer");
  WriteFileAtomically(folder / "deep/save.json", "new");
  EXPECT_EQ(ReadFile(folder / "deep/save.json"), "new");

  EXPECT_THROW(WriteFileAtomically(folder / "deep", "a folder is in the way"), FileError);
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.path()), {}), 2);
}

TEST(Files, WritingInPlaceLeavesNothingOfLongerContent) {
  const TempFolder folder;
  for (const std::string bytes : {"short", "much longer", "less", ""}) {
    WriteFile(folder / "file", bytes);
    EXPECT_EQ(ReadFile(folder / "file"), bytes);
  }
}

TEST(Files, ALinkIsReplacedOrRefusedButNeverFollowed) {
  const TempFolder folder;
  const Path theirs = folder / "theirs";
  const auto linked = [&](const char* name) {
    WriteFile(theirs, "theirs");
    std::filesystem::create_symlink(theirs, folder / name);
    return folder / name;
  };

  WriteFileAtomically(linked("replaced"), "ours", Flush::FileOnly);
  AppendToFile(linked("appended"), "ours");
  for (const char* name : {"replaced", "appended"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(folder / name));
    EXPECT_EQ(ReadFile(folder / name), "ours");
  }
  EXPECT_THROW(WriteFile(linked("written"), "ours"), FileError);
  EXPECT_THROW(std::ignore = ReadFile(folder / "written", Links::Refuse), FileError);
  EXPECT_EQ(ReadFile(folder / "written"), "theirs");

  // Nor is a link left where a replacement is staged.
  std::filesystem::create_symlink(theirs, folder / Format(".{0}.partial", std::hash<std::string>{}("staged")));
  WriteFileAtomically(folder / "staged", "ours");
  EXPECT_EQ(ReadFile(folder / "staged"), "ours");
  EXPECT_EQ(ReadFile(theirs), "theirs");
}

}  // namespace
}  // namespace qf
