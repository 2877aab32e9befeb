#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "base/format.h"
#include "cranwork/runtime/json_serializer.h"
#include "engine/device/preferences.h"
#include "support/save_checks.h"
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

/// Every value of another kind than it is.
Json WithWrongTypes(const Json& value) {
  if (value.isObject()) {
    Json::Object members;
    for (const auto& [name, member] : value.AsObject()) members.emplace_back(name, WithWrongTypes(member));
    return members;
  }
  if (value.isArray()) return Json::Object{};
  if (value.isString()) return 7;
  if (value.isNumber()) return "7";
  return Json::Array{};
}

/// Every number below 0, or else beyond what a double holds.
std::string WithImpossibleNumbers(const Json& value, bool negative) {
  if (value.isObject()) {
    std::string text = "{";
    for (const auto& [name, member] : value.AsObject()) {
      if (text.size() > 1) text += ',';
      text += Json(name).Dump() + ':' + WithImpossibleNumbers(member, negative);
    }
    return text + '}';
  }
  if (value.isArray()) {
    std::string text = "[";
    for (const Json& element : value.AsArray()) {
      if (text.size() > 1) text += ',';
      text += WithImpossibleNumbers(element, negative);
    }
    return text + ']';
  }
  if (value.isNumber()) return negative ? "-1070" : "1e999";
  return value.Dump();
}

/// Makes the last number, or else the last text, of `value` one that no play reaches; true once it has.
bool WithLastValueBad(Json& value, bool number) {
  if (value.isObject()) {
    auto& members = value.AsObject();
    return std::any_of(members.rbegin(), members.rend(),
                       [&](auto& member) { return WithLastValueBad(member.second, number); });
  }
  if (value.isArray()) {
    auto& elements = value.AsArray();
    return std::any_of(elements.rbegin(), elements.rend(),
                       [&](Json& element) { return WithLastValueBad(element, number); });
  }
  if (number && value.isNumber()) {
    value = 1e308;
    return true;
  }
  // As a stage's id "stage_002" becomes "stage_00r".
  if (!number && value.isString() && !value.AsString().empty()) {
    std::string text = value.AsString();
    text.back() = text.back() == 'r' ? 's' : 'r';
    value = std::move(text);
    return true;
  }
  return false;
}

/// A bad value in a file that reads well.
std::string WithOneBadValue(const std::string& bytes, bool number) {
  auto json = Json::TryParse(bytes);
  if (!json || !WithLastValueBad(*json, number)) return bytes + (number ? "7" : "r");
  return json->Dump();
}

/// The ways of damage in turn, and one more that fits only where a record can name no stage.
constexpr std::size_t kWaysInTurn = 6;
constexpr std::size_t kNoStage = kWaysInTurn;

/// The ways of damage that read as a file, and not as a link, which a folder guards against elsewhere.
std::string DamagedAs(const std::string& bytes, std::size_t way) {
  const auto json = Json::TryParse(bytes);
  // The game names no stage only after the last one, never while the town stands on another.
  if (way == kNoStage && json) {
    Json record = *json;
    record.Set("_currentStageId", nullptr);
    return record.Dump();
  }
  switch (way % kWaysInTurn) {
    case 0: return bytes.substr(0, bytes.size() / 2);
    case 1: return "{}";
    case 2: return json ? WithWrongTypes(*json).Dump() : "[7]";
    case 3: return json ? WithImpossibleNumbers(*json, way % 12 == 3) : "-1070";
    case 4: return WithOneBadValue(bytes, /*number=*/true);
    default: return WithOneBadValue(bytes, /*number=*/false);
  }
}

Json Town(TestGame& game) {
  Json state = game.State();
  return Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}};
}

/// What a record's copy says of when it was made; none for no sound record.
std::optional<std::int64_t> Modified(const std::string& text) {
  if (!cranwork::IsSoundRecordText(text)) return std::nullopt;
  return Json::Parse(text)[cranwork::kTimeModifiedField].AsInteger();
}

// Each file of a town three stages on is damaged in each way in turn, a bad value in a file that reads well among them,
// and the town comes back whole from the other copies: the stage, the buildings and the pearls, which no start pays
// again. The cloud keeps a copy as new of each.
// The device's id is the player's key to the back end, and the stand-in server's files are the cloud.
TEST(DamagedFiles, LeaveTheTownWholeAndTheCloudNoWorse) {
  TestGame game;
  game.Start();
  game.Run("play stage 3");
  Sync(game);
  const Json town = Town(game);
  const double pearls = Pearls(game);
  game.Quit();
  TempFolder pristine;
  CopyFolder(game.dataFolder(), pristine.path());

  std::map<Path, std::vector<Path>> folders;
  for (const Path& file : FilesBelow(pristine.path())) {
    if (file.begin()->string() == "server" || file == "device_id") continue;
    folders[file.parent_path()].push_back(file);
  }
  std::vector<std::pair<Path, std::size_t>> damages;
  for (auto& [folder, files] : folders) {
    if (folder.string().starts_with("cache") && files.size() > 2) files = {files.front(), files.back()};
    for (const Path& file : files) damages.emplace_back(file, damages.size());
  }
  // The records that the town stands on meet each bad value, whatever their turn gave them.
  for (const char* record : {"main_game.json", "hard_currency.json"}) {
    for (const std::size_t way : {4, 5}) damages.emplace_back(Path("_gamesave") / "_gamesave" / record, way);
  }
  damages.emplace_back(Path("_gamesave") / "_gamesave" / "main_game.json", kNoStage);
  for (const auto& [file, way] : damages) {
    SCOPED_TRACE(Format("{0}, way {1}", file.string(), way == kNoStage ? way : way % kWaysInTurn));
    game.server().ClearFaults();
    const SavedRecords cloud = game.server().SavedRecords(ReadFile(pristine / "device_id").value());
    CopyFolder(pristine.path(), game.dataFolder());
    WriteFile(game.dataFolder() / file, DamagedAs(*ReadFile(pristine / file), way));
    ASSERT_NO_THROW(game.Start());
    EXPECT_EQ(Town(game), town);
    EXPECT_EQ(Pearls(game), pearls);
    EXPECT_FALSE(fs::exists(game.dataFolder() / "_gamesave.failed")) << "the save is not set aside whole";
    Sync(game);
    const SavedRecords after = CloudSave(game);
    for (const auto& [id, text] : cloud) {
      ASSERT_TRUE(after.contains(id)) << id;
      EXPECT_GE(Modified(after.at(id)).value_or(-1), Modified(text).value_or(-1)) << id << ": " << after.at(id);
    }
    game.Quit();
  }
  EXPECT_GT(damages.size(), 80u);
}

/// Every folder of the data folder, and of the files in each the first and the last, which stand for the rest.
std::vector<Path> PathsBelow(const Path& folder) {
  std::map<Path, std::vector<Path>> files;
  std::vector<Path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const Path path = fs::relative(entry.path(), folder);
    if (entry.is_directory()) {
      paths.push_back(path);
    } else {
      files[path.parent_path()].push_back(path);
    }
  }
  for (auto& [parent, inside] : files) {
    std::ranges::sort(inside);
    paths.push_back(inside.front());
    if (inside.size() > 1) paths.push_back(inside.back());
  }
  std::ranges::sort(paths);
  return paths;
}

/// Puts a thing of another kind in the path's place: a file for a folder, and for a file a folder that holds one or,
/// as a file that cannot be read, a pipe that nobody writes to.
void ReplaceWithTheWrongKind(const Path& path, bool pipe) {
  const bool folder = fs::is_directory(path);
  fs::remove_all(path);
  if (folder) return WriteFile(path, "{}");
  if (pipe) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return;
  }
  fs::create_directory(path);
  WriteFile(path / "x", "{}");
}

// Each path of a town two stages on is made of the wrong kind in turn. What stands in the way is moved aside and made
// again, and the town is there as it was. The device's id is the player's key to the back end, which a new one
// opens again only through the save that the device keeps.
TEST(DamagedFiles, OfTheWrongKindAreMovedAsideAndMadeAgain) {
  TestGame game;
  game.Start();
  game.Run("play stage 2");
  Sync(game);
  const Json town = Town(game);
  game.Quit();
  TempFolder pristine;
  CopyFolder(game.dataFolder(), pristine.path());

  std::size_t replaced = 0;
  for (const Path& path : PathsBelow(pristine.path())) {
    if (path.begin()->string() == "server") continue;
    SCOPED_TRACE(Format("{0}, {1}", path.string(), replaced % 2 ? "pipe" : "folder"));
    CopyFolder(pristine.path(), game.dataFolder());
    ReplaceWithTheWrongKind(game.dataFolder() / path, replaced++ % 2);
    EXPECT_NO_THROW(game.Start());
    if (game.State()["scene"] == "Game") {
      if (path != "device_id") EXPECT_EQ(Town(game), town);
      EXPECT_NO_THROW(game.Run("play 5"));
    }
    game.Quit();
  }
  EXPECT_GT(replaced, 30);
}

// Numbers that only a damaged file holds are brought into their ranges, and each start succeeds as the first did.
TEST(DamagedFiles, NegativeNumbersInThePreferencesFailNoStart) {
  TestGame game;
  game.Start();
  game.Run("play 20");
  game.Quit();
  const Path file = game.dataFolder() / "preferences.json";
  Json::Object negative;
  const Json stored = Json::Parse(*ReadFile(file));
  for (const auto& [key, value] : stored.AsObject()) {
    negative.emplace_back(key, value.isInteger() ? Json(-1030) : value.isNumber() ? Json(-1030.0) : value);
  }
  WriteFile(file, Json(negative).Dump());
  for (int start = 0; start < 2; ++start) {
    ASSERT_NO_THROW(game.Start());
    EXPECT_NO_THROW(game.Run("play 5"));
    game.Quit();
  }
  game.Launch();
  EXPECT_EQ(game.app().preferences().GetFloat("timeout_value"), 30);
}

}  // namespace
}  // namespace qf::game
