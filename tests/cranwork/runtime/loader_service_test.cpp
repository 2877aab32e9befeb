/*
 * Tests how static data becomes entities. Records go into a StaticDataManager, the LoaderService
 * looks one up by id and type and has it create its entity, and the EntityCache holds the result
 * and announces it on the event bus. The Loading fixture wires these together and is itself the
 * logger, so messages and data exceptions gather in reports, beside lines of the application's
 * log. ClearContentPlayerEvent empties both the data and the cache.
 */
#include "cranwork/runtime/loader_service.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entities_database.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/testing/dummy_services.h"
#include "support/log_capture.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Virtual inheritance leaves Frog with a single IEntityController, so a Frog pointer converts to
// it without ambiguity.
struct IPet : virtual IEntityController {};

struct Frog final : EntityController, IPet {
  using EntityController::EntityController;
};

struct Reed final : EntityController {
  using EntityController::EntityController;
};

// Found under StaticData, IEntityData and its own type, but not under ISavedDataProvider, which
// the tests ask for when nothing should be found.
template <class Entity>
struct DataOf final : StaticData, IEntityData {
  explicit DataOf(std::string id) { _id = std::move(id); }
  std::shared_ptr<IEntityController> Create(DependencyContainer&) const override {
    return std::make_shared<Entity>(id());
  }
};

struct Loading : testing::Test, NullLogger {
  // The loader is handed nothing but the container, so the services are bound before it loads.
  // ClearContentPlayerEvent is pooled with the user, which lets a test send it without arguments.
  Loading() {
    container.Bind<IEventManager>(bus);
    container.Bind<IStaticDataManager>(data);
    container.Bind<IEntityCache>(cache);
    data.Load();
    loader.Load();
    pools.AddEventsToPool<EntityAddedEvent, EntityRemovedEvent, StaticDataAddedEvent>();
    pools.AddEventToPool<ClearContentPlayerEvent>(*user);
  }

  void LogWithPriority(std::string_view message, int) override { reports.emplace_back(message); }
  void LogException(const std::exception_ptr& exception) override {
    try {
      std::rethrow_exception(exception);
    } catch (const DataException& failure) {
      reports.emplace_back(failure.what());
    }
  }

  template <class Entity>
  void Add(std::string id) {
    data.AddData(std::make_shared<DataOf<Entity>>(std::move(id)));
  }

  // Joins the ids in the cache's own order, so with one-letter ids the text shows the order as
  // well as the contents.
  template <class T>
  std::string Cached() {
    std::string ids;
    for (const auto& entity : cache.GetEntities<T>()) ids += entity->instanceId();
    return ids;
  }

  SteppedClock device;
  TestTimerService timers{device};
  DummySerializer serializer;
  std::shared_ptr<UserSavedData> user = std::make_shared<UserSavedData>("user", serializer, timers);
  DependencyContainer container;
  EventPools pools;
  EventManager bus{pools};
  StaticDataManager data{bus};
  EntityCache cache{bus};
  LoaderService loader{container};
  std::vector<std::string> reports;
  // Declared after reports, so both subscriptions end before the list that they write to is
  // destroyed.
  Subscription registration = CranworkLog::RegisterLogger(*this);
  // Data that cannot be found is told on the application's log, which every game hears.
  Subscription tap = TapLog([this](LogLevel, std::string_view line) { reports.emplace_back(line); });
};

TEST_F(Loading, ARecordIsFoundUnderEveryTypeAndTheFirstOfAnIdHolds) {
  Add<Frog>("b");
  const auto first = data.GetData<IStaticData>("b");
  // Both records of b are kept: the Reed kind of DataOf had none yet and answers this one, while
  // IStaticData and IEntityData go on answering the frog's.
  Add<Reed>("b");
  Add<Reed>("a");

  EXPECT_EQ(data.GetData<IEntityData>("b"), first);
  EXPECT_NE(data.GetData<DataOf<Reed>>("b"), first);
  EXPECT_THAT(data.GetAllData<IStaticData>(), ElementsAre(first, data.GetData<StaticData>("a")));
  EXPECT_EQ(data.GetData<IEntityData>([](const IEntityData& record) { return record.id() == "a"; }).size(), 1u);
  EXPECT_FALSE(data.HasData<DataOf<Frog>>("a") || data.HasData<ISavedDataProvider>("a"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(Loading, LookupsThatFindNothingSaySo) {
  Add<Frog>("a");
  Add<Frog>("b");
  const std::vector<std::string> ids{"b", "x", "a"};
  EXPECT_EQ((loader.LoadAllEntities<Frog, IEntityData>(ids).size()), 2u);
  EXPECT_EQ(Cached<Frog>(), "ba");
  EXPECT_TRUE(data.GetDataForIds<ISavedDataProvider>(ids).empty());
  EXPECT_TRUE(data.GetData<IStaticData>([](const IStaticData&) { return false; }).empty());
  EXPECT_EQ((loader.LoadEntity<Frog, IEntityData>("x")), nullptr);

  // The missing x is reported once, the type without data once for the whole list of ids, and the
  // last LoadEntity twice, by the lookup and by the loader.
  EXPECT_THAT(reports, ElementsAre(HasSubstr("<b>IEntityData</b> with with Id <b>x</b>"),
                                   "No data of requested type <b>ISavedDataProvider</b> found in Entity Database.",
                                   HasSubstr("matching predicate"), HasSubstr("with with Id <b>x</b>"),
                                   "Failed to load data of type <b>IEntityData</b> with Id <b>x</b>"));
}

TEST_F(Loading, ADatabaseLoadsInItsOrderAndSkipsEmptySlots) {
  EntitiesDatabase database;
  database._goalData = {nullptr, std::make_shared<DataOf<Frog>>("g")};
  database._tagData = {std::make_shared<DataOf<Frog>>("t")};
  database._contentData = std::make_shared<DataOf<Reed>>("c");
  database.Load(data);

  // The fields were filled goals first, yet the entities come as content, tag, goal. The empty
  // slot 0 does not keep g behind it from loading.
  loader.LoadAllEntitiesOfType<IEntityController, IEntityData>();
  EXPECT_EQ(Cached<IEntityController>(), "ctg");
  EXPECT_THAT(reports, ElementsAre("Index <b>0</b> within <b>GoalData</b> array in Entities Database is null"));
}

TEST_F(Loading, AnEntityIsMadeOnceAndLeavesWithTheContent) {
  int added = 0;
  const auto counting = bus.Subscribe<EntityAddedEvent>([&] { ++added; });
  Add<Frog>("a");
  const auto frog = loader.LoadEntity<Frog, IEntityData>("a");
  // Asking through another type of the same frog finds the cached one, so no second is made and
  // added stays at 1.
  EXPECT_EQ((loader.LoadEntity<IPet, IEntityData>("a")), frog);
  EXPECT_EQ(added, 1);
  EXPECT_THAT(cache.GetEntitiesByDataId<IPet>("a"), ElementsAre(frog));
  EXPECT_EQ(cache.GetEntity<Reed>("a"), nullptr);

  bus.Send<ClearContentPlayerEvent>();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(Cached<IPet>(), "");
  EXPECT_FALSE(data.HasData<IEntityData>("a"));
}

TEST_F(Loading, TheCacheReusesFreedPlacesWithinEachType) {
  std::string removed;
  const auto noting = bus.Subscribe<EntityRemovedEvent>([&](const auto& e) { removed += e.entity->instanceId(); });
  const auto reed = std::make_shared<Reed>("r");
  cache.AddEntity(reed);
  for (const char* id : {"a", "b", "c"}) cache.AddEntity(std::make_shared<Frog>(id));

  cache.GetEntity<IPet>("b")->Cleanup(cache);
  EXPECT_TRUE(cache.RemoveEntity(*reed));
  EXPECT_FALSE(cache.RemoveEntity(*reed));
  // The place of b between a and c is free, so the pets read a, d, c and not a, c, d.
  cache.AddEntity(std::make_shared<Frog>("d"));
  EXPECT_EQ(Cached<IPet>(), "adc");
  EXPECT_EQ(removed, "br");

  // False tells that the id was taken, yet the new entity gets in: frog a leaves the pets, and
  // reed a takes over the id.
  EXPECT_FALSE(cache.AddEntity(std::make_shared<Reed>("a")));
  EXPECT_EQ(Cached<IPet>() + "," + Cached<Reed>(), "dc,a");
  EXPECT_THAT(reports, ElementsAre(HasSubstr("<b>Reed</b> with instance Id <b>a</b> already added")));
}

TEST(CranworkLog, AGameThatEndsTakesOnlyItsOwnLoggerAway) {
  const LogCapture log;
  ExceptionLogger logger;
  auto first = CranworkLog::RegisterLogger(logger);
  auto second = CranworkLog::RegisterLogger(logger);
  first.Reset();
  CranworkLog::LogError("dropped");
  // The same logger was registered twice and one registration is left, so this is written once.
  // The plain error before it stays out, as this logger passes on just exceptions.
  CranworkLog::LogException(InvalidGoalDataException(Frog("g1"), "x"));
  second.Reset();
  CranworkLog::LogException(DataException("dropped"));
  EXPECT_THAT(log.errors, ElementsAre("InvalidGoalDataException: [Frog][id: g1]: x"));
}

}  // namespace
}  // namespace qf::cranwork
