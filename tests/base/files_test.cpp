#include "base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

  // A folder in the way is set aside whole, and the file takes its place.
  WriteFileAtomically(folder / "deep", "a folder was in the way");
  EXPECT_EQ(ReadFile(folder / "deep"), "a folder was in the way");
  EXPECT_EQ(ReadFile(folder / "deep.damaged/save.json"), "new");
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.path()), {}), 3);
}

// A folder, a pipe or a file where the other is meant to be never stops a reader or a writer: it is set aside as
// damaged, and what should stand there is made again.
TEST(Files, WhatIsOfTheWrongKindIsSetAsideAndMadeAgain) {
  const TempFolder folder;
  const auto pipe = [&](const char* name) {
    EXPECT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    return folder / name;
  };
  const auto foldered = [&](const char* name) {
    std::filesystem::create_directories(folder / name / "inside");
    return folder / name;
  };

  EXPECT_THROW(std::ignore = ReadFile(pipe("read")), FileError);
  EXPECT_EQ(ReadOwnFile(folder / "read"), std::nullopt);
  EXPECT_EQ(ReadOwnFile(foldered("folder")), std::nullopt);
  EXPECT_EQ(ReadOwnFile(folder / "missing"), std::nullopt);
  for (const char* name : {"read", "folder"}) {
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(folder / Format("{0}.damaged", name))) << name;
  }

  WriteFileAtomically(pipe("replaced"), "ours");
  WriteFile(pipe("written"), "ours");
  AppendToFile(foldered("appended"), "ours");
  for (const char* name : {"replaced", "written", "appended"}) EXPECT_EQ(ReadOwnFile(folder / name), "ours") << name;

  WriteFile(folder / "file", "in the way");
  MakeFoldersBelow(folder.path(), folder / "file/below");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "file/below"));
  EXPECT_EQ(ReadFile(folder / "file.damaged"), "in the way");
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
