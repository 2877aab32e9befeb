#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cranwork/runtime/save_folder.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using cranwork::SaveDisk;
using testing::Contains;
using testing::HasSubstr;

/// A disk that refuses every change, with the error given, while it is set to.
class RefusingDisk final : public SaveDisk {
 public:
  explicit RefusingDisk(const int& refusal) : SaveDisk(Flush::No), m_refusal(refusal) {}

  void Write(const Path& file, std::string_view bytes) override {
    Check(file);
    SaveDisk::Write(file, bytes);
  }
  void Remove(const Path& file) override {
    Check(file);
    SaveDisk::Remove(file);
  }
  void Move(const Path& file, const Path& target) override {
    Check(file);
    SaveDisk::Move(file, target);
  }
  void SyncFolder(const Path& folder) override { Check(folder); }

 private:
  void Check(const Path& path) const {
    if (m_refusal != 0) throw FileError("change", path, m_refusal);
  }

  const int& m_refusal;
};

Json Held(TestGame& game) {
  Json state = game.State();
  return Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}};
}

/// The error by which the disk refuses: a full disk, or one that has turned read-only.
class RefusedDisk : public testing::TestWithParam<int> {
 protected:
  /// Opens the game on a disk that refuses every write while `refusal` names an error.
  void Launch() {
    game.Launch();
    game.app().container().BindInstance(disks);
    game.Start();
  }

  int refusal = 0;
  cranwork::SaveDisks disks{[this] { return std::make_unique<RefusingDisk>(refusal); }};
  TestGame game;
};

TEST_P(RefusedDisk, IsLoggedPlayGoesOnAndSavingResumes) {
  Launch();
  game.Run("play 20");

  refusal = GetParam();
  const Json before = Held(game);
  game.Run("play 40");
  const Json during = Held(game);
  EXPECT_NE(during, before) << "nothing was bought while the disk refused";
  EXPECT_THAT(game.log.errors, Contains(HasSubstr(std::strerror(GetParam()))));
  // Once, not at each pass.
  EXPECT_LE(game.log.errors.size(), 2);

  refusal = 0;
  game.Run("wait 1");
  game.Kill();
  Launch();
  EXPECT_EQ(Held(game), during);
}

bool TellsOf(TestGame& game, std::string_view text) {
  const Json nodes = game.Run("nodes")["nodes"];
  return std::ranges::any_of(nodes.AsArray(), [&](const Json& node) { return node["text"].AsString() == text; });
}

// While the disk refuses the records, the settings tell that nothing is saved on this device, until a write succeeds.
TEST_P(RefusedDisk, IsToldInTheSettingsUntilAWriteSucceeds) {
  constexpr std::string_view kNotSaved = "Not saved on this device";
  Launch();
  game.Run("tap settingsButton");
  game.Run("wait 1");
  EXPECT_FALSE(TellsOf(game, kNotSaved));

  refusal = GetParam();
  game.Run("wait 6");
  EXPECT_TRUE(TellsOf(game, kNotSaved));
  refusal = 0;
  game.Run("wait 6");
  EXPECT_FALSE(TellsOf(game, kNotSaved));
}

// What is played while the disk refuses, across the start of the next stage, stays the town's and reaches the disk with
// the first write that it takes: a kill then loses nothing.
TEST_P(RefusedDisk, LosesNothingOfWhatWasPlayedMeanwhileOnceThereIsRoom) {
  // Pearls are never earned by waiting, and cards only by play.
  const auto held = [&] {
    Json state = game.State();
    Json::Object kept{{"stage", state["stage"]}, {"generators", state["generators"]}};
    for (const auto& [id, amount] : state["currencies"].AsObject()) {
      if (id == "hard_currency" || id.starts_with("character_card")) kept.emplace_back(id, amount);
    }
    return Json(std::move(kept));
  };
  Launch();
  game.Run("play 20");

  refusal = GetParam();
  // In steps, since a town that went back to the disk's at the next stage would never stay there.
  for (int step = 0; step < 30 && game.State()["stage"] != "stage_002"; ++step) game.Run("play 10");
  ASSERT_EQ(game.State()["stage"], "stage_002");
  game.Run("play 20");
  const Json during = held();
  // Not the town that the disk still held.
  EXPECT_EQ(during["stage"].AsString(), "stage_002");
  EXPECT_TRUE(std::ranges::any_of(during["generators"].AsArray(), [](const Json& generator) {
    return generator["units"].AsDouble() > 0;
  })) << "nothing was bought on the second stage while the disk refused";

  refusal = 0;
  game.Run("wait 1");
  game.Kill();
  Launch();
  EXPECT_EQ(held().Dump(), during.Dump());
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedDisk, testing::Values(ENOSPC, EROFS), [](const auto& refusal) {
  return refusal.param == ENOSPC ? std::string("Full") : std::string("ReadOnly");
});

}  // namespace
}  // namespace qf::game
