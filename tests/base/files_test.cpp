#include "base/files.h"

#include <gtest/gtest.h>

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

TEST(Files, OverwritingLeavesNothingOfLongerContent) {
  const TempFolder folder;
  for (const std::string bytes : {"short", "much longer", "less", ""}) {
    OverwriteFile(folder / "file", bytes);
    EXPECT_EQ(ReadFile(folder / "file"), bytes);
  }
}

}  // namespace
}  // namespace qf
