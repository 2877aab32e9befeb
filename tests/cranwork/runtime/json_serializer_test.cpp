/*
 * Tests how saved records reach the disk and come back. Counter records are opened through a
 * JsonSerializer over a SaveFolder; Set marks a record, SerializeDirty writes what is marked and
 * carries out deletions, and opening the id again shows the outcome. A second Session on the same
 * TempFolder plays the next run of the program, and building it settles what an interrupted pass
 * left behind. Faults come from a FaultPlan that can change while a session lives, so a starting
 * state can be written before the disk is made to fail.
 */
#include "cranwork/runtime/json_serializer.h"

#include "cranwork/runtime/saved_data.h"
#include "cranwork/testing/dummy_services.h"
#include "support/faulty_disk.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf::cranwork {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

struct Counter final : BaseSavedData {
  using BaseSavedData::BaseSavedData;

  void Set(int value) { SetAndSave(_value, value); }
  void Reset() override { Set(0); }
  void Describe(Fields& f) override {
    BaseSavedData::Describe(f);
    f("_value", _value);
  }
  void CheckRead() const override {
    if (_value > kMostValue) throw JsonError("Too much");
  }

  static constexpr int kMostValue = 1000;
  int _value = 0;
};

/// One run of a program that keeps four records in `root`/save.
struct Session {
  // Members are built in the order of their declaration, so plan exists before the disk is given
  // it. The disk keeps looking at that same object: assigning plan later changes what the next
  // operations meet.
  explicit Session(const TempFolder& root, FaultPlan faults = {}, UnsavedFiles* unsaved = nullptr)
      : plan(faults), serializer(SaveFolder(root / "save", std::make_unique<FaultyDisk>(plan), unsaved)) {}

  std::shared_ptr<Counter> Open(const std::string& id) {
    auto record = std::make_shared<Counter>(id, serializer, timers);
    record->Load();
    return record;
  }

  // Set marks the record and the pointer is dropped, so the serializer is what keeps it until the
  // pass. With no ids, just the pass runs, over what was marked or deleted before. False means
  // that the pass did not get through.
  bool TryPass(std::initializer_list<const char*> ids, int value) {
    for (const char* id : ids) Open(id)->Set(value);
    return RunContained([&] { serializer.SerializeDirty(); });
  }

  // One digit for each of a to d, read afresh; a record without a file counts as 0. So 2210 means
  // that a and b hold 2, c holds 1 and d is gone. Values must stay below ten, or the digits would
  // run together.
  std::string State() {
    return Format("{0}{1}{2}{3}", Open("a")->_value, Open("b")->_value, Open("c")->_value, Open("d")->_value);
  }

  SteppedClock device{5000};
  TestTimerService timers{device};
  FaultPlan plan;
  JsonSerializer serializer;
};

// A directory iterator has no specified order; the set sorts the names so that ElementsAre can
// compare them.
std::set<std::string> Listing(const Path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(JsonSerializer, WritesMarkedRecordsAtThePassWithTheirKeysInOrder) {
  const TempFolder root;
  Session session(root);
  const auto user = std::make_shared<UserSavedData>("user", session.serializer, session.timers);
  user->Load();
  session.timers.IncrementTime(20);
  user->SetIsNew(false);
  user->SetContentId("fen");
  EXPECT_EQ(session.serializer.dirtyData().size(), 1u);
  EXPECT_TRUE(Listing(root / "save").empty());

  session.serializer.SerializeDirty();
  EXPECT_EQ(ReadFile(root / "save/user.json"),
            R"({"_timeCreated":5000,"_timeModified":5020,"_isNew":false,"_contentId":"fen"})");
  EXPECT_TRUE(session.serializer.dirtyData().empty());
  // A finished pass leaves neither a journal nor a folder of kept files beside the records.
  EXPECT_THAT(Listing(root.path()), ElementsAre("save"));
}

TEST(JsonSerializer, ADeletedRecordReadsAsGoneAndThePassBringsItBackIfItWasMarked) {
  const TempFolder root;
  Session session(root);
  session.TryPass({"a", "b"}, 1);
  const auto a = session.Open("a");
  // Marked and then deleted: the record reads as gone until the pass, but the mark stays, so the
  // pass writes 2. b is deleted without a mark, and its file goes for good.
  a->Set(2);
  a->Delete();
  session.Open("b")->Delete();
  session.Open("c")->Delete();
  EXPECT_EQ(session.State(), "0000");
  // Writing one record at once brings none of the pass forward.
  session.serializer.Serialize("d", *session.Open("d"));
  EXPECT_THAT(Listing(root / "save"), ElementsAre("a.json", "b.json", "d.json"));

  session.serializer.SerializeDirty();
  EXPECT_THAT(Listing(root / "save"), ElementsAre("a.json", "d.json"));
  EXPECT_EQ(session.State(), "2000");
}

// A pass may be left out only when it has nothing to do; a deletion alone is something.
TEST(JsonSerializer, HasChangesWhileARecordIsMarkedOrDeleted) {
  const TempFolder root;
  Session session(root);
  EXPECT_FALSE(session.serializer.hasChanges());
  const auto a = session.Open("a");
  a->Set(1);
  EXPECT_TRUE(session.serializer.hasChanges());
  session.serializer.SerializeDirty();
  EXPECT_FALSE(session.serializer.hasChanges());
  // The pass has cleared the mark, so the deletion alone accounts for the change here.
  a->Delete();
  EXPECT_TRUE(session.serializer.hasChanges());
  session.serializer.SerializeDirty();
  EXPECT_FALSE(session.serializer.hasChanges());
  EXPECT_TRUE(Listing(root / "save").empty());
}

TEST(JsonSerializer, AnUnreadableFileStartsFreshAndIsKeptAside) {
  const TempFolder root;
  // Counts across the rounds, which share one folder: the first damaged file is kept in
  // save.unreadable/1, the second in 2, and so on to 4.
  int copy = 0;
  for (const std::string damaged : {R"({"_timeCreated":1,"_va)", R"({"_timeModified":9,"_value":[]})", "null", ""}) {
    const LogCapture log;
    Session session(root);
    WriteFile(root / "save/a.json", damaged);
    const auto record = session.Open("a");
    // Nothing of a half-read file may remain: the second text holds a readable _timeModified of 9,
    // and still the record shows 0.
    EXPECT_EQ(ToJson(*record).Dump(), R"({"_timeCreated":5000,"_timeModified":0,"_value":0})");
    EXPECT_EQ(log.errors.size(), 1u);

    record->Set(3);
    session.serializer.SerializeDirty();
    EXPECT_EQ(session.State(), "3000");
    EXPECT_EQ(ReadFile(root / "save.unreadable" / ToText(++copy) / "a.json"), damaged);
  }
}

/// Answers the copies that it is given, for every record.
class SerializerWithCopies final : public JsonSerializer {
 public:
  using JsonSerializer::JsonSerializer;

  std::vector<std::string> copies;

 private:
  [[nodiscard]] std::vector<std::string> CopiesOf(const std::string& /*savedId*/) const override { return copies; }
};

// A file that reads, but could not have been written by the game, is as damaged as one that does not read. The record
// comes from the newest sound copy and is written at once, and only with none does it start fresh.
TEST(JsonSerializer, ADamagedFileIsReadFromItsNewestSoundCopy) {
  const std::string sound = R"({"_timeCreated":1,"_timeModified":2,"_value":5})";
  const std::string newer = R"({"_timeCreated":1,"_timeModified":3,"_value":6})";
  // The texts fail in different ways: cut short, fields missing, a wrong type, a negative or
  // overflowing number, a bad number in a field that Counter does not have, and last 1001, which
  // is one above kMostValue and is refused by CheckRead.
  const std::vector<std::string> damagedTexts = {
      R"({"_timeCreated":1,"_timeMod)",
      "{}",
      R"({"_timeCreated":1,"_timeModified":2,"_value":"5"})",
      R"({"_timeCreated":1,"_timeModified":2,"_value":-1070})",
      R"({"_timeCreated":1,"_timeModified":2,"_value":1e999})",
      R"({"_timeCreated":-5,"_timeModified":2,"_value":5})",
      R"({"_timeCreated":1,"_timeModified":true,"_value":5})",
      R"({"_timeCreated":1,"_timeModified":2,"_value":5,"_spare":1e61})",
      R"({"_timeCreated":1,"_timeModified":2,"_value":1001})",
  };
  for (const std::string& damaged : damagedTexts) {
    SCOPED_TRACE(damaged);
    const TempFolder root;
    const LogCapture log;
    SteppedClock device{5000};
    TestTimerService timers{device};
    SerializerWithCopies serializer(SaveFolder(root / "save", Flush::No));
    const auto open = [&](const std::string& id) {
      auto record = std::make_shared<Counter>(id, serializer, timers);
      record->Load();
      return record;
    };
    WriteFile(root / "save/a.json", damaged);
    WriteFile(root / "save/b.json", damaged);
    WriteFile(root / "save/c.json", sound);

    // The newest copy is damaged too and must be passed over; the next one is newer, so a gets 6
    // and not the 5 of sound.
    serializer.copies = {damaged, newer, sound};
    const auto restored = open("a");
    EXPECT_EQ(restored->_value, 6);
    EXPECT_EQ(open("c")->_value, 5) << "a sound file is read as it is";
    serializer.copies = {damaged};
    const auto fresh = open("b");
    EXPECT_EQ(fresh->_value, 0);
    EXPECT_TRUE(fresh->isLost());
    EXPECT_FALSE(restored->isLost());
    // Pairs each damaged record with whether a copy brought it back. c is absent, since its file
    // was sound.
    EXPECT_EQ(serializer.TakeDamaged(), (std::vector<std::pair<std::string, bool>>{{"a", true}, {"b", false}}));

    // Nothing else has changed, and yet the pass writes both, so that no damaged file stays in place.
    serializer.SerializeDirty();
    EXPECT_EQ(ReadFile(root / "save/a.json"), newer);
    EXPECT_EQ(ReadFile(root / "save/b.json"), R"({"_timeCreated":5000,"_timeModified":0,"_value":0})");
    EXPECT_EQ(ReadFile(root / "save.unreadable/1/a.json"), damaged);
    EXPECT_EQ(ReadFile(root / "save.unreadable/1/b.json"), damaged);
    EXPECT_FALSE(std::filesystem::exists(root / "save.unreadable/1/c.json"));
  }
  // Nested numbers count as well: -1 within a list makes the text unsound, while 0, 1.5 and a
  // string that reads -1 are accepted.
  EXPECT_FALSE(IsSoundRecordText(R"({"_timeCreated":1,"_timeModified":2,"_list":[{"_units":-1}]})"));
  EXPECT_TRUE(IsSoundRecordText(R"({"_timeCreated":0,"_timeModified":2,"_list":[{"_units":1.5}],"_name":"-1"})"));
}

TEST(JsonSerializer, ALinkAmongTheRecordsIsKeptAsideUnread) {
  const TempFolder root;
  const LogCapture log;
  WriteFile(root / "theirs.json", R"({"_value":9})");
  {
    Session session(root);
    session.TryPass({"a"}, 1);
  }
  std::filesystem::create_symlink(root / "theirs.json", root / "save/b.json");
  {
    // Like a damaged file, the link is kept aside by the next pass, and the record written in its place.
    Session session(root);
    EXPECT_EQ(session.State(), "1000") << "a link is no record";
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(session.TryPass({}, 0));
  }
  // The link itself is moved, not the file behind it. The later write of b then makes a file of
  // its own, and theirs.json keeps its 9.
  EXPECT_TRUE(std::filesystem::is_symlink(root / "save.unreadable/1/b.json"));
  Session session(root);
  EXPECT_TRUE(session.TryPass({"b"}, 2));
  EXPECT_EQ(session.State(), "1200");
  EXPECT_EQ(ReadFile(root / "theirs.json"), R"({"_value":9})");
}

TEST(JsonSerializer, RefusesAnIdThatIsNotAFileName) {
  const TempFolder root;
  const LogCapture log;
  Session session(root);
  WriteFile(root / "outside.json", R"({"_value":9})");
  // The last id has 251 characters; with .json that makes 256, one more than the 255 that common
  // file systems allow in a name.
  for (const std::string& id : std::vector<std::string>{"../outside", root / "outside", "", std::string(251, 'x')}) {
    const auto record = session.Open(id);
    EXPECT_EQ(record->_value, 0);
    record->Delete();
    record->Set(1);
  }

  EXPECT_TRUE(session.TryPass({"a"}, 1)) << "the other records are still written";
  EXPECT_THAT(Listing(root / "save"), ElementsAre("a.json"));
  EXPECT_EQ(ReadFile(root / "outside.json"), R"({"_value":9})");
  EXPECT_EQ(log.errors.size(), 12u);
}

TEST(SaveFolder, IgnoresAJournalThatPointsOutside) {
  const TempFolder root;
  WriteFile(root / "save.journal", R"({"a.json":"{}","../escaped":"x"})");
  // Opening the folder is what reads the journal. One name that leads outside voids all of it: the
  // entry for a.json is not applied either, and nothing named escaped appears beside save.
  const SaveFolder folder(root / "save" / "", Flush::Yes);
  EXPECT_THAT(Listing(root.path()), ElementsAre("save", "save.journal"));
  EXPECT_EQ(folder.Read("a.json"), std::nullopt);
}

// Each file keeps its newest few copies aside, and so does a folder of whole copies; older ones go.
TEST(SaveFolder, KeepsTheNewestFewCopiesAside) {
  const TempFolder root;
  SaveFolder folder(root / "save", Flush::No);
  WriteFile(root / "save/b.json", "b");
  folder.KeepAside("b.json");
  // The names expected below put the limit at 5, so a is kept aside 7 times, in folders 1 to 7.
  // Its copies 1 and 2 are dropped: folder 1 stays because b.json is in it, while folder 2 is left
  // empty and goes.
  for (int copy = 1; copy <= kKeptAsideCopies + 2; ++copy) {
    WriteFile(root / "save/a.json", ToText(copy));
    folder.KeepAside("a.json");
  }
  EXPECT_THAT(Listing(root / "save.unreadable"), ElementsAre("1", "3", "4", "5", "6", "7"));
  EXPECT_THAT(Listing(root / "save.unreadable/1"), ElementsAre("b.json"));
  EXPECT_EQ(ReadFile(root / "save.unreadable/7/a.json"), "7");

  const Path whole = root / "whole";
  for (int copy = 1; copy <= kKeptAsideCopies + 1; ++copy) {
    WriteFileAtomically(NextKeptAside(whole) / "a.json", ToText(copy), Flush::No);
    PruneKeptAside(whole);
  }
  EXPECT_THAT(Listing(whole), ElementsAre("2", "3", "4", "5", "6"));
}

TEST(SaveFolder, KeepsNothingAsideThroughALinkInPlaceOfItsFolder) {
  const TempFolder root;
  const Path theirs = root / "theirs";
  std::filesystem::create_directories(theirs);
  std::filesystem::create_symlink(theirs, root / "save.unreadable");
  SaveFolder folder(root / "save", Flush::No);
  WriteFile(root / "save/a.json", "a");
  // The link is renamed out of the way and a real folder takes its name; otherwise the copy would
  // land in theirs.
  folder.KeepAside("a.json");
  EXPECT_EQ(ReadFile(root / "save.unreadable/1/a.json"), "a");
  EXPECT_TRUE(std::filesystem::is_symlink(root / "save.unreadable.link"));
  EXPECT_TRUE(std::filesystem::is_empty(theirs));
}

// What the disk refused is what the next folder opened on the path reads, as the next content's records do, and it
// lands with the first write that the disk takes. A folder opened without them reads the disk.
TEST(SaveFolder, KeepsWhatTheDiskRefusedForTheNextWriteThatItTakes) {
  const LogCapture log;
  const TempFolder root;
  UnsavedFiles unsaved;
  Session first(root, {}, &unsaved);
  ASSERT_TRUE(first.TryPass({"a", "b", "c", "d"}, 1));
  // The very first operation now fails, so the disk stays at 1111 while it is owed a = 2, b = 2
  // and the removal of d.
  first.plan = {Fault::Kill, 0};
  first.Open("d")->Delete();
  EXPECT_FALSE(first.TryPass({"a", "b"}, 2));

  Session second(root, {Fault::Kill, 0}, &unsaved);
  EXPECT_EQ(second.State(), "2210");
  EXPECT_EQ(Session(root).State(), "1111");
  EXPECT_FALSE(second.TryPass({"c"}, 3));
  second.plan = {};
  EXPECT_TRUE(second.TryPass({"b"}, 4));
  // a is 2 from the first session's refused pass and c is 3 from the second's; b is 4, set over
  // the owed 2, and the removal of d has landed too.
  EXPECT_EQ(Session(root).State(), "2430");
  EXPECT_EQ(unsaved.Of(root / "save"), nullptr);

  // A save that is moved aside or deleted whole takes what it owed along.
  second.plan = {Fault::Kill, 0};
  EXPECT_FALSE(second.TryPass({"a"}, 5));
  unsaved.ForgetBelow(root.path());
  EXPECT_EQ(Session(root, {}, &unsaved).State(), "2430");
}

/// Takes a pass that replaces a, replaces the unreadable b, adds c and removes d, and stops it after `operations`
/// of its steps. Answers false when it has fewer.
bool InterruptPass(Session& session, const TempFolder& root, Fault fault, int operations) {
  // Written before the plan is armed, so the starting state is 1001 whatever the fault.
  session.TryPass({"a", "d"}, 1);
  session.Open("d")->Delete();
  WriteFile(root / "save/b.json", "damaged");
  session.plan = {fault, operations};
  return !session.TryPass({"a", "b", "c"}, 2);
}

TEST(WritePass, LandsWholeOrNotAtAllWhereverItAndTheRecoveryAreStopped) {
  const LogCapture log;
  std::set<std::string> outcomes;
  for (const Fault fault : {Fault::Failure, Fault::Kill}) {
    // A step past the last one interrupts nothing and ends the loop; that round is still checked,
    // as the condition is tested after it.
    for (int step = 0, interrupted = true; interrupted; ++step) {
      for (int recoveryStep = 0, recoveryInterrupted = true; recoveryInterrupted; ++recoveryStep) {
        SCOPED_TRACE(Format("step {0}, recovery step {1}", step, recoveryStep));
        const TempFolder root;
        Session first(root);
        interrupted = InterruptPass(first, root, fault, step);

        Session second(root, {fault, recoveryStep});
        // Read right after construction, so it tells whether the recovery itself was stopped.
        recoveryInterrupted = second.plan.struck;
        const std::string state = second.State();
        EXPECT_EQ(Session(root).State(), state);
        outcomes.insert(state);

        EXPECT_THAT(Listing(root / "save"), testing::IsSubsetOf({"a.json", "b.json", "c.json", "d.json"}));
        // The two files are the matchers here: at whatever step the pass stops, the damaged text
        // must be in its place or aside.
        EXPECT_THAT("damaged", AnyOf(ReadFile(root / "save/b.json").value_or(""),
                                     ReadFile(root / "save.unreadable/1/b.json").value_or("")));
      }
    }
  }
  // The state before the pass is 1001 and the one after it 2220; a half-done pass, such as 2001,
  // would add a third outcome.
  EXPECT_THAT(outcomes, ElementsAre("1001", "2220"));
}

TEST(WritePass, AfterAFailureTheNextPassWritesTheSameRecordsAndIsAsSafe) {
  const LogCapture log;
  for (int step = 0;; ++step) {
    for (int killStep = 0, killed = true; killed; ++killStep) {
      SCOPED_TRACE(Format("step {0}, then a kill at step {1}", step, killStep));
      const TempFolder root;
      Session session(root);
      // The way out of the outer loop: the pass had fewer operations than step and went through.
      if (!InterruptPass(session, root, Fault::Failure, step)) return;
      // The failed pass leaves a, b and c marked. This is a copy of the list, since Set marks
      // records again while the loop runs.
      const auto waiting = session.serializer.dirtyData();
      ASSERT_EQ(waiting.size(), 3u);

      for (const auto& record : waiting) static_cast<Counter&>(*record).Set(3);
      session.plan = {Fault::Kill, killStep};
      killed = !session.TryPass({}, 0);
      // A pass that got through allows 3330 alone. A killed one may also leave the starting 1001,
      // or the 2220 that the failed pass was writing, but no mixture of them.
      EXPECT_THAT(Session(root).State(), AnyOf("3330", killed ? "1001" : "", killed ? "2220" : ""));
    }
  }
}

}  // namespace
}  // namespace qf::cranwork
