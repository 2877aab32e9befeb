#include <gmock/gmock.h>

#include <map>

#include "base/format.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

namespace fs = std::filesystem;

/// The ways in which a file is found damaged.
std::string Damaged(const std::string& bytes, std::size_t way) {
  switch (way % 4) {
    case 0: return bytes.substr(0, bytes.size() / 2);
    case 1: return "";
    case 2: return std::string(bytes.size() + 1, '\xff');
    default: return "{\"$type\": 7, \"_id\": [}";
  }
}

std::vector<Path> FilesBelow(const Path& folder) {
  std::vector<Path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
  }
  std::ranges::sort(files);
  return files;
}

void CopyFolder(const Path& from, const Path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

/// Which files, by the start of their path in the data folder.
class DamagedFile : public testing::TestWithParam<const char*> {};

// Each file of the kind is damaged in turn, in one of several ways, in the folder of a player who has played a
// while. The game starts all the same, and can be played on.
TEST_P(DamagedFile, NeverStopsAStart) {
  TestGame game;
  game.Start();
  game.Run("play 40");
  game.Quit();
  TempFolder pristine;
  CopyFolder(game.dataFolder(), pristine.path());

  // The downloads are many files of a few kinds: the first and the last of each folder stand for the rest.
  std::map<Path, std::vector<Path>> folders;
  for (const Path& file : FilesBelow(pristine.path())) {
    if (file.string().starts_with(GetParam())) folders[file.parent_path()].push_back(file);
  }
  std::vector<Path> chosen;
  for (auto& [folder, files] : folders) {
    if (folder.string().starts_with("cache") && files.size() > 2) files = {files.front(), files.back()};
    chosen.insert(chosen.end(), files.begin(), files.end());
  }

  std::size_t damaged = 0;
  for (const Path& file : chosen) {
    SCOPED_TRACE(file.string());
    CopyFolder(pristine.path(), game.dataFolder());
    WriteFile(game.dataFolder() / file, Damaged(*ReadFile(pristine / file), damaged++));
    ASSERT_NO_THROW(game.Start());
    EXPECT_NO_THROW(game.Run("play 5"));
    game.Quit();
  }
  EXPECT_GT(damaged, 0);
}

INSTANTIATE_TEST_SUITE_P(Kind, DamagedFile,
                         testing::Values("_gamesave", "cache", "preferences", "remote", "device", "attribution",
                                         "diagnostics", "analytics"),
                         [](const auto& kind) {
                           std::string name = kind.param;
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
}  // namespace qf::game
