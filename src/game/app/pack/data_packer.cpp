/*
 * Turns the content folder into archives in `m_cdn` and gathers what is wrong with the sources as
 * a list of faults. `PackData` makes one `DataPacker`, whose `Pack` takes the steps in order:
 * forms, texts, story, records, checks and last the record archives. The steps share the packer's
 * fields, so a step relies on what those before it have filled, such as `m_english` and
 * `m_indexById`. A fault in reading ends the work on that file but not on the next one, whereas a
 * round of checks starts only if there is no fault so far.
 */
#include "game/app/pack/data_packer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "base/format.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/scenery_templates.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/assets/zip_archive.h"
#include "game/app/json_loader.h"
#include "game/app/pack/data_forms.h"
#include "game/app/pack/data_rules.h"
#include "game/app/pack/output_folder.h"
#include "game/app/pack/pace_rules.h"
#include "game/app/pack/price_rules.h"
#include "game/app/pack/product_listing.h"
#include "game/app/pack/story_rules.h"
#include "game/app/registries.h"
#include "game/model/active_content.h"
#include "game/model/content_resources.h"
#include "game/services/i18n.h"

namespace qf::game {
namespace {

namespace fs = std::filesystem;

/// The content bucket that the server's API match names.
constexpr const char* kBucket = "dev/1.0/";

using Files = std::map<std::string, std::string>;

/// Sorted, so that the same sources give the same archives.
std::vector<Path> EntriesOf(const Path& folder, fs::file_type type) {
  std::vector<Path> entries;
  // A missing folder counts as an empty one, so a content without `stages` needs no case of its
  // own. Folders inside it are not entered.
  if (!fs::is_directory(folder)) return entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.status().type() == type) entries.push_back(entry.path());
  }
  std::ranges::sort(entries);
  return entries;
}

// "ui.ok" passes, while "ui.OK" and "ui ok" do not. Used for text keys, story file names and
// record ids.
bool IsNormalised(std::string_view key) { return key == ToLower(key) && !Contains(key, " "); }

// One record with the place where it was written. `ReadRecords` also makes one with nothing but
// the place filled in, which `AddRecord` copies for the records of that file.
struct AuthoredRecord {
  std::string source;
  std::string contentId;
  /// The stage whose source it stands in, if any.
  std::string stageId;
  std::string id;
  std::string_view kind;
  Json json;
  std::shared_ptr<Record> record;

  /// A stage's own record is wanted before and after its turn, so it goes with the content.
  [[nodiscard]] const std::string& fileId() const { return stageId.empty() || id == stageId ? contentId : stageId; }

  /// Whether it is loaded whenever `user` is in use.
  [[nodiscard]] bool IsLoadedWith(const AuthoredRecord& user) const {
    // This does not hold both ways. A record of stage "harbor" in content "spring" may name what
    // goes into "spring" or "harbor", but a record of "spring" itself cannot name one that goes
    // into "harbor". A record is always loaded with itself.
    return fileId() == MAIN_GAME_CONTENT_ID || fileId() == user.contentId || fileId() == user.stageId;
  }
};

// Good for one run, since `Pack` moves the faults out and may be called on an rvalue only.
class DataPacker {
 public:
  DataPacker(Path content, Path assets, OutputFolder& cdn, Path work)
      : m_content(std::move(content)), m_assets(std::move(assets)), m_work(std::move(work)), m_cdn(cdn) {
    // The registry must be full before anything is read, as the readers find the class for a
    // `$type` through it.
    AddGameRecords(m_types);
  }

  std::vector<std::string> Pack() && {
    // The forms come first because both the story and the records are expanded with them.
    ReadEach(m_content / "data/forms", [this](const Path&, const Json& sheet) { m_forms.Define(sheet); });
    PackTexts();
    PackStory();
    ReadRecords();
    ReadProductListing();
    // A source that could not be read would only be reported again, as many missing ids.
    if (m_faults.empty()) std::ranges::for_each(m_records, [this](const auto& record) { Check(record); });
    // This and the two checks after it look at records side by side, so they wait until each
    // record has passed on its own.
    if (m_faults.empty() && !m_story.scenes.empty()) CheckStoryAgainstRecords();
    if (m_faults.empty()) CheckPricesSideBySide();
    if (m_faults.empty()) CheckPaces();
    // Runs whether or not there are faults, so a list that is not empty does not mean that nothing
    // was written.
    PackRecords();
    return std::move(m_faults);
  }

 private:
  [[nodiscard]] std::string NameOf(const Path& file) const { return fs::relative(file, m_content).string(); }

  /// What `read` throws is that file's fault.
  void ReadEach(const Path& folder, const std::function<void(const Path&, const Json&)>& read) {
    // What `read` did before it threw stays done: records added from the upper part of a file
    // remain in `m_records`.
    for (const Path& file : EntriesOf(folder, fs::file_type::regular)) {
      try {
        read(file, Json::Parse(ReadFile(file).value_or("")));
      } catch (const Error& error) {
        m_faults.push_back(Format("{0}: {1}", NameOf(file), error.what()));
      }
    }
  }

  // Merges the files of one folder into a single flat map, so it doesn't matter which file a key
  // stands in.
  std::map<std::string, std::string> ReadTexts(const Path& folder) {
    std::map<std::string, std::string> texts;
    ReadEach(folder, [&](const Path&, const Json& file) {
      for (const auto& [key, text] : file.AsObject()) {
        if (!IsNormalised(key)) throw Error(Format("the key '{0}' has a capital or a blank", key));
        if (!text.isString()) throw Error(Format("'{0}' is not a text", key));
        // `try_emplace` leaves a present entry alone and answers it, so the comparison is with the
        // first text. A key may stand in two files if both give "Okay", but "Okay" and "OK" throw.
        if (texts.try_emplace(key, text.AsString()).first->second != text.AsString()) {
          throw Error(Format("'{0}' has another text already", key));
        }
      }
    });
    return texts;
  }

  void PackTexts() {
    // The English texts lie directly in `text`, the other languages in a folder each. The English
    // ones are kept in a field, because `Check` looks up there the keys that records need.
    m_english = ReadTexts(m_content / "text");
    Files files{{"english.json", ToJson(m_english).Dump()}};
    OutputFolder(m_assets).Put(std::string(I18N::kBuiltInTexts), files["english.json"]);
    for (const Path& language : EntriesOf(m_content / "text", fs::file_type::directory)) {
      files[ToLower(language.filename().string()) + ".json"] = ToJson(ReadTexts(language)).Dump();
    }
    m_cdn.Put(Format("{0}localization.zip", kBucket), WriteZip(files));
  }

  // `m_resolver` is null except while `PackStory` reads, so records of the game data are read
  // without one. The id is put before the message because a source file may hold many records.
  [[nodiscard]] std::shared_ptr<Record> ReadStrictly(const Json& json) const {
    try {
      return FromJson<std::shared_ptr<Record>>(json, {.types = &m_types, .strict = true, .resolver = m_resolver});
    } catch (const JsonError& error) {
      throw Error(json["_id"].isString() ? Format("{0}: {1}", json["_id"].AsString(), error.what()) : error.what());
    }
  }

  // Looks for the outermost objects with a `$type` and reads each strictly as a whole, so the walk
  // need not go inside them.
  void CheckRecordsIn(const Json& json) const {
    if (json.Find("$type")) {
      (void)ReadStrictly(json);
    } else if (json.isObject()) {
      for (const auto& member : json.AsObject()) CheckRecordsIn(member.second);
    } else if (json.isArray()) {
      for (const Json& element : json.AsArray()) CheckRecordsIn(element);
    }
  }

  void PackStory() {
    // The framework's own frames name sprites and templates, the story's sceneries among them.
    Application app({.device = {.dataFolder = m_work, .headless = true}, .flush = Flush::No}, m_clock);
    // Declared after `app`, so the mounts end before the application whose assets they belong to.
    Lifetime mounts;
    mounts += app.assets().Mount(std::make_shared<FolderSource>(m_assets));
    mounts += app.assets().Mount(std::make_shared<cranwork::SceneryTemplateSource>(m_content / "story"));
    cranwork::PlotPointAssets resolver(app);
    // The resolver lives on this function's stack, so the pointer is cleared again below, once the
    // files are read.
    m_resolver = &resolver;
    Files files;
    ReadEach(m_content / "story", [&](const Path& file, const Json& source) {
      const std::string name = file.filename().string();
      if (!IsNormalised(name)) throw Error("the name has a capital or a blank");
      const Json scene = m_forms.Expand(source);
      // Comes before `ReadInto`, which reads a scene without `.strict`. Faults that only strict
      // reading finds are found here.
      CheckRecordsIn(scene);
      if (name == PlotPointApprovedActors::kFileName) {
        ReadInto(scene, m_story.approved, {.strict = true});
      } else {
        ReadInto(scene, m_story.scenes[file.stem().string()], {.types = &m_types, .resolver = &resolver});
      }
      // The expanded JSON is packed, so the archive holds none of the compact notation. A file
      // that threw above doesn't get here and is left out.
      files[name] = scene.Dump();
    });
    m_resolver = nullptr;
    m_cdn.Put(Format("{0}plot_points.zip", kBucket), WriteZip(files));
  }

  void ReadProductListing() {
    try {
      m_listedProducts = ListedProductIds(m_content);
    } catch (const Error& error) {
      // The set of products stays empty then, but this fault also keeps `Check` from running, so
      // records are not blamed for products missing from it.
      m_faults.emplace_back(error.what());
    }
  }

  void ReadRecords() {
    for (const Path& folder : EntriesOf(m_content / "data", fs::file_type::directory)) {
      const std::string contentId = folder.filename().string();
      // `forms` lies among the contents but holds the sheets that `Pack` has already given to
      // `m_forms`.
      if (contentId == "forms") continue;
      // A content's own files are read before its stages, so they also come first in `m_records`.
      for (const bool ofStage : {false, true}) {
        ReadEach(ofStage ? folder / "stages" : folder, [&](const Path& file, const Json& source) {
          // For data/spring/stages/harbor.json the content is "spring" and the stage "harbor"; for
          // data/spring/cards.json the stage is empty.
          const AuthoredRecord place{.source = NameOf(file),
                                     .contentId = contentId,
                                     .stageId = ofStage ? file.stem().string() : std::string()};
          const Json records = m_forms.Expand(source);
          for (const Json& json : records.AsArray()) AddRecord(json, place);
        });
      }
    }
  }

  /// Lifts out each record that stands where its id belongs.
  void LiftRecords(Json& json, bool holdsIds, const AuthoredRecord& place) {
    // A record written in place of its id, as in "_rewardId": {"$type": ..., "_id": "pile"}, is
    // added on its own and leaves "_rewardId": "pile" behind. In a field that names no ids, a
    // record stays where it is, but its fields are still searched. Elements of an array go by the
    // field that holds the array.
    if (holdsIds && json.Find("$type")) {
      json = AddRecord(json, place);
    } else if (json.isObject()) {
      for (auto& [field, value] : json.AsObject()) LiftRecords(value, KindNamedBy(field).has_value(), place);
    } else if (json.isArray()) {
      for (Json& element : json.AsArray()) LiftRecords(element, holdsIds, place);
    }
  }

  /// Answers its id.
  std::string AddRecord(Json json, const AuthoredRecord& place) {
    if (!json["_id"].isString()) throw Error("a record has no \"_id\": " + json.Dump().substr(0, 80));
    // Nested records are lifted before this one is read, so that the strict reader meets ids in
    // the id fields. With `holdsIds` true, the record would lift itself out without end.
    LiftRecords(json, /*holdsIds=*/false, place);

    AuthoredRecord added = place;
    added.id = json["_id"].AsString();
    added.record = ReadStrictly(json);
    // Moved only after `ReadStrictly` has used it. This JSON, with ids in place of the lifted
    // records, is what gets packed.
    added.json = std::move(json);
    const auto kind = GameDataKindOf(*added.record);
    if (!kind) throw Error(Format("{0}: its type is of no kind that game data may hold", added.id));
    added.kind = *kind;
    // It shares its content's id, and nothing refers to it.
    if (!dynamic_cast<ContentResourcesData*>(added.record.get())) m_indexById.emplace(added.id, m_records.size());
    // The record lands at the position that the index was given just above, so nothing may be
    // added to `m_records` between the two.
    return m_records.emplace_back(std::move(added)).id;
  }

  // Several records may share an id, and those not loaded with `user` are passed over. The answers
  // come in the order in which they were added. The pointers hold only as long as `m_records` does
  // not grow.
  [[nodiscard]] std::vector<const AuthoredRecord*> Find(const std::string& id, const AuthoredRecord& user) const {
    std::vector<const AuthoredRecord*> found;
    for (auto [entry, end] = m_indexById.equal_range(id); entry != end; ++entry) {
      if (m_records[entry->second].IsLoadedWith(user)) found.push_back(&m_records[entry->second]);
    }
    return found;
  }

  void Fault(const AuthoredRecord& record, const std::string& cause) {
    m_faults.push_back(Format("{0}: {1}: {2}", record.source, record.id, cause));
  }

  // Walks the whole JSON with the name of the nearest field. For "_rewardIds": ["pile", ""] both
  // strings are judged as "_rewardIds": "pile" must exist and be a reward, and the empty one
  // counts as no reference.
  void CheckIds(const AuthoredRecord& user, std::string_view field, const Json& json) {
    if (json.isObject()) {
      for (const auto& [inner, value] : json.AsObject()) CheckIds(user, inner, value);
    } else if (json.isArray()) {
      for (const Json& element : json.AsArray()) CheckIds(user, field, element);
    } else if (const auto kind = KindNamedBy(field); kind && json.isString() && !json.AsString().empty()) {
      const auto found = Find(json.AsString(), user);
      if (found.empty()) {
        // An empty kind, by contrast, lets a record of any kind pass, as long as it exists.
        Fault(user, Format("{0} names '{1}', which does not exist", field, json.AsString()));
      } else if (!kind->empty() && !IsOfGameDataKind(*found.front()->record, *kind)) {
        Fault(user, Format("{0} names '{1}', which is no {2}", field, json.AsString(), *kind));
      }
    }
  }

  void CheckOwnId(const AuthoredRecord& record) {
    // Saves and stages are files named by id, and unpacking an archive makes its names lower case.
    if (!IsNormalised(record.id) || !IsSafePathComponent(record.id)) Fault(record, "an id is a lower-case file name");
    // Must come before the search below: such a record is not in `m_indexById`, so `Find` might
    // answer an empty list, which has no front. Any other record finds at least itself.
    if (dynamic_cast<ContentResourcesData*>(record.record.get())) return;
    // Two stages may each have a record of the same id, since neither is loaded with the other.
    if (const auto* first = Find(record.id, record).front(); first != &record) {
      Fault(record, "the id is taken, in " + first->source);
    }
    // A stage among the content's own files is caught too, as its `stageId` is empty. `fileId`
    // counts on this rule to tell a stage's own record from the others in its file.
    if (record.kind == "IStageData" && record.id != record.stageId) {
      Fault(record, Format("a stage stands in stages/{0}.json", record.id));
    }
    if (record.kind != "IContentData") return;
    if (record.id != record.contentId) Fault(record, "a content has the name of its folder");
    // The game finds a content's resources and saved records by a part of their ids.
    for (const AuthoredRecord& other : m_records) {
      // With contents "spring" and "spring_2", the fault falls on "spring", the shorter id.
      if (other.kind == record.kind && other.id != record.id && Contains(other.id, record.id)) {
        Fault(record, Format("the id is a part of '{0}'", other.id));
      }
    }
  }

  void Check(const AuthoredRecord& record) {
    CheckOwnId(record);
    CheckIds(record, {}, record.json);
    const RecordNeeds needs = NeedsOf(*record.record);
    for (const auto& keys : needs.texts) {
      // One key of the list is enough, and only the English texts are asked.
      if (std::ranges::none_of(keys, [this](const std::string& key) { return m_english.contains(key); })) {
        Fault(record, "there is no text " + Join(keys, " or "));
      }
    }
    for (const std::string& sprite : needs.sprites) {
      // The sprite is looked up by its lower-case path, while the message gives the name as the
      // record has it.
      if (!fs::exists(m_assets / ToLower("sprites/" + sprite + ".png"))) Fault(record, "there is no sprite " + sprite);
    }
    for (const std::string& cause : UnlistedProductIds(*record.record, m_listedProducts)) Fault(record, cause);
  }

  void CheckStoryAgainstRecords() {
    std::vector<std::shared_ptr<Record>> records;
    for (const AuthoredRecord& authored : m_records) records.push_back(authored.record);
    // Replaces the list instead of adding to it, which loses nothing because `Pack` calls this
    // only while the list is empty.
    m_faults = CheckStory(m_story, records);
  }

  void CheckPricesSideBySide() {
    std::vector<PricedRecord> records;
    // Points into `m_records`, which no longer grows once the checks have begun.
    for (const AuthoredRecord& authored : m_records) records.push_back({authored.contentId, &authored.json});
    const Path settings = m_content / "cdn/remote_settings.json";
    try {
      for (std::string& fault : CheckPrices(records, Json::Parse(ReadFile(settings).value_or("{}")))) {
        m_faults.push_back("prices: " + std::move(fault));
      }
    } catch (const Error& error) {
      m_faults.push_back(Format("{0}: {1}", NameOf(settings), error.what()));
    }
  }

  void CheckPaces() {
    std::vector<PricedRecord> records;
    for (const AuthoredRecord& authored : m_records) records.push_back({authored.contentId, &authored.json});
    const auto read = [this](const std::string& name) {
      try {
        return Json::Parse(ReadFile(m_content / name).value_or("{}"));
      } catch (const Error& error) {
        m_faults.push_back(Format("{0}: {1}", name, error.what()));
        // An empty object stands in for a file that does not parse, so the other files are still
        // read and the pace check still runs. The fault is already noted.
        return Json::Parse("{}");
      }
    };
    const Json paces = read("data/paces.json");
    const Json schedule = read("cdn/backend/events.json");
    const Json settings = read("cdn/remote_settings.json");
    // The `game::` is needed, as the plain name would find this member function.
    for (std::string& fault : game::CheckPaces(records, {.paces = paces, .schedule = schedule, .settings = settings})) {
      m_faults.push_back("paces: " + std::move(fault));
    }
  }

  void PackRecords() {
    // From content to packed file to kind to records. The maps are sorted, so the order of the
    // output does not depend on chance.
    std::map<std::string, std::map<std::string, std::map<std::string, Json::Array>>> byContentFileAndKind;
    for (const AuthoredRecord& record : m_records) {
      auto& files = byContentFileAndKind[record.contentId];
      files[record.fileId()][std::string(record.kind)].push_back(record.json);
      // A stage's own record goes into the content's file. If stages/harbor.json holds nothing
      // else, this still gives the archive a harbor.json, with no records in it.
      if (!record.stageId.empty()) files.try_emplace(record.stageId);
    }
    for (const auto& [contentId, byFile] : byContentFileAndKind) {
      Files files;
      for (const auto& [fileId, byKind] : byFile) files[fileId + ".json"] = ToJson(byKind).Dump();
      m_cdn.Put(Format("{0}game_data/{1}.zip", kBucket, contentId), WriteZip(files));
    }
  }

  Path m_content;
  Path m_assets;
  Path m_work;
  // Not owned, so the folder must outlive the packer.
  OutputFolder& m_cdn;
  SteppedClock m_clock;
  /// While the story is read.
  FieldResolver* m_resolver = nullptr;
  RecordRegistry m_types;
  DataForms m_forms;
  AuthoredStory m_story;
  std::map<std::string, std::string> m_english;
  std::set<std::string> m_listedProducts;
  std::vector<AuthoredRecord> m_records;
  // Holds positions in `m_records` rather than pointers, which would dangle when the vector grows.
  std::multimap<std::string, std::size_t> m_indexById;
  std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> PackData(const Path& content, const Path& assets, OutputFolder& cdn, const Path& work) {
  return DataPacker(content, assets, cdn, work).Pack();
}

}  // namespace qf::game
