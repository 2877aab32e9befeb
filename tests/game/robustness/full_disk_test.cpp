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
class RefusedDisk : public testing::TestWithParam<int> {};

TEST_P(RefusedDisk, IsLoggedPlayGoesOnAndSavingResumes) {
  int refusal = 0;
  cranwork::SaveDisks disks{[&] { return std::make_unique<RefusingDisk>(refusal); }};
  TestGame game;
  const auto launch = [&] {
    game.Launch();
    game.app().container().BindInstance(disks);
    game.Start();
  };
  launch();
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
  launch();
  EXPECT_EQ(Held(game), during);
}

bool TellsOf(TestGame& game, std::string_view text) {
  const Json nodes = game.Run("nodes")["nodes"];
  return std::ranges::any_of(nodes.AsArray(), [&](const Json& node) { return node["text"].AsString() == text; });
}

// While the disk refuses the records, the settings tell that nothing is saved on this device, until a write succeeds.
TEST_P(RefusedDisk, IsToldInTheSettingsUntilAWriteSucceeds) {
  constexpr std::string_view kNotSaved = "Not saved on this device";
  int refusal = 0;
  cranwork::SaveDisks disks{[&] { return std::make_unique<RefusingDisk>(refusal); }};
  TestGame game;
  game.Launch();
  game.app().container().BindInstance(disks);
  game.Start();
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

INSTANTIATE_TEST_SUITE_P(Refused, RefusedDisk, testing::Values(ENOSPC, EROFS), [](const auto& refusal) {
  return refusal.param == ENOSPC ? std::string("Full") : std::string("ReadOnly");
});

}  // namespace
}  // namespace qf::game
