#include "base/files.h"

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "base/format.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using namespace std::string_view_literals;

bool WriteSmallFile(const char* path, const std::string& text) {
  const int file = ::open(path, O_WRONLY);
  const bool written = file >= 0 && ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (file >= 0) ::close(file);
  return written;
}

/// Runs `write` in a child process that sees `folder` on a read-only disk, in a mount of its own, and answers the error
/// that it met: empty when it met none, none when the system lets no process make such a mount.
std::optional<std::string> OnReadOnlyDisk(const Path& folder, const std::function<void()>& write) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const std::string ids = Format("0 {0} 1", ::getuid());
    const std::string groups = Format("0 {0} 1", ::getgid());
    std::string told = "\n";
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteSmallFile("/proc/self/setgroups", "deny") &&
        WriteSmallFile("/proc/self/uid_map", ids) && WriteSmallFile("/proc/self/gid_map", groups) &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
      try {
        write();
        told.clear();
      } catch (const FileError& error) {
        told = error.what();
      }
    }
    std::ignore = ::write(ends[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string told;
  char buffer[512];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) told.append(buffer, count);
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  if (child < 0 || told == "\n") return std::nullopt;
  return told;
}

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

// A disk that has turned read-only is the reason that a refused write gives, for a file that is there and for a new
// one, rather than what the writer found when it looked again.
TEST(Files, AWriteRefusedByAReadOnlyDiskTellsSo) {
  const TempFolder folder;
  WriteFile(folder / "there", "old");
  const std::vector<std::pair<const char*, std::function<void(const Path&)>>> writers{
      {"replacing", [](const Path& file) { WriteFileAtomically(file, "new"); }},
      {"writing in place", [](const Path& file) { WriteFile(file, "new"); }},
      {"appending", [](const Path& file) { AppendToFile(file, "new"); }},
  };
  for (const auto& [writer, write] : writers) {
    for (const char* name : {"there", "new"}) {
      const auto told = OnReadOnlyDisk(folder.path(), [&] { write(folder / name); });
      if (!told) GTEST_SKIP() << "This system lets no test make a read-only mount";
      EXPECT_THAT(*told, testing::HasSubstr(std::strerror(EROFS))) << writer << " " << name;
      EXPECT_THAT(*told, testing::HasSubstr((folder / name).string())) << writer << " " << name;
    }
  }
  EXPECT_EQ(ReadFile(folder / "there"), "old");
}

}  // namespace
}  // namespace qf
