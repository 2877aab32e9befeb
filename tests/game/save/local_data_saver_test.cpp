/*
 * Checks that a ScheduledSaver, when the app goes away, writes a record only if it is dirty and
 * saving is not locked, and that a change held back by the lock is stored after the unlock.
 */
#include "game/save/local_data_saver.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace qf::game {
namespace {

struct Bookmark final : BasePersistable<Bookmark> {
  using BasePersistable::BasePersistable;
  void Describe(Fields& f) { f("page", page); }

  int page = 0;
};

TEST(ScheduledSaver, SavesWhatIsDirtyUnlessLocked) {
  TestGame game;
  game.Start();
  // Reads the store into a fresh Bookmark, so the live one's page cannot pass for a written one.
  const auto stored = [&] {
    Bookmark read(game.app().container());
    read.Populate(game.Resolve<LocalDataSaver>().GetString(read.Key(), "{}"));
    return read.page;
  };
  auto& saver = game.app().scenes().scene().AddChild("saver").Add<ScheduledSaver>();
  const auto bookmark = game.app().container().Make<Bookmark>();
  saver.Add(bookmark);

  bookmark->page = 1;
  game.Run("away 1");
  EXPECT_FALSE(game.Resolve<LocalDataSaver>().Exists(bookmark->Key()));
  bookmark->isDirty = true;
  game.Run("away 1");
  EXPECT_EQ(stored(), 1);

  bookmark->page = 2;
  saver.LockSave();
  game.Run("away 1");
  EXPECT_EQ(stored(), 1);
  saver.UnlockSave();
  game.Restart();
  EXPECT_EQ(stored(), 2);
}

}  // namespace
}  // namespace qf::game
