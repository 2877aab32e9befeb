#include <gmock/gmock.h>

#include "support/test_game.h"

namespace qf {
namespace {

namespace fs = std::filesystem;

// Each file of a played data folder is made a link to a file elsewhere. The game plays on, writes its own files
// in their places, and leaves the files that the links named as they were.
TEST(LinkedFiles, AreNeverWrittenThrough) {
  TestGame game;
  game.Start();
  game.Run("play 40");
  game.Quit();

  const TempFolder elsewhere;
  std::vector<std::pair<Path, std::string>> targets;
  for (const auto& entry : fs::recursive_directory_iterator(game.dataFolder())) {
    if (!entry.is_regular_file()) continue;
    const Path target = elsewhere / Format("{0}", targets.size());
    const std::string bytes = *ReadFile(entry.path());
    WriteFile(target, bytes);
    fs::remove(entry.path());
    fs::create_symlink(target, entry.path());
    targets.emplace_back(target, bytes);
  }
  ASSERT_GT(targets.size(), 10u);

  game.Start();
  game.Run("play 20");
  game.Quit();
  for (const auto& [target, bytes] : targets) EXPECT_EQ(ReadFile(target), bytes) << target;
  EXPECT_THAT(game.log.errors, testing::Each(testing::Not(testing::HasSubstr("elsewhere"))));
}

}  // namespace
}  // namespace qf
