#include <gmock/gmock.h>

#include "cranwork/runtime/save_folder.h"
#include "engine/inject/container.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

/// Counts the files written to the save folder.
class CountingDisk final : public cranwork::SaveDisk {
 public:
  explicit CountingDisk(int& writes) : SaveDisk(Flush::No), m_writes(writes) {}

  void Write(const Path& file, std::string_view bytes) override {
    ++m_writes;
    SaveDisk::Write(file, bytes);
  }

 private:
  int& m_writes;
};

// While nothing changes, the passes that would only stamp the records again are left out for a few seconds; a change
// is written at the next pass all the same.
TEST(WritePasses, AStretchWithoutChangesIsStampedOnlyNowAndThen) {
  TestGame game;
  int writes = 0;
  cranwork::SaveDisks disks{[&] { return std::make_unique<CountingDisk>(writes); }};
  game.Launch();
  game.app().container().BindInstance(disks);
  game.Start();
  game.Run("wait 5.5");

  writes = 0;
  game.Run("wait 4");
  EXPECT_EQ(writes, 0);
  game.Run("wait 1.5");
  EXPECT_GT(writes, 0);

  writes = 0;
  game.Run("play 1");
  EXPECT_GT(writes, 0);
}

}  // namespace
}  // namespace qf::game
