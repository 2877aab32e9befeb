/*
 * Exercises DummyContext the way other tests rely on it: services resolve as soon as it is
 * constructed, binding again replaces them, and saved records stay in a serializer in memory.
 * Content has to be loaded into the static data manager before the loader service can make an
 * entity of it. The last test sends the same content through JSON and loads what comes back.
 */
#include "cranwork/testing/dummy_context.h"

#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/framework_types.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/testing/idle_content.h"
#include "support/log_capture.h"

namespace qf::cranwork {
namespace {

TEST(DummyContext, IsBoundAtOnceAndThrowsWhatIsReported) {
  DummyContext context;
  EXPECT_EQ(context.Resolve<EventPools>().size(), 61u);
  EXPECT_EQ(context.Resolve<UserSavedData>().savedId(), "data");
  auto& loader = context.Resolve<ILoaderService>();
  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_THROW((loader.LoadEntity<Content, ContentData>("fen")), DataException);

  MakeIdleContent("fen").Load(context.Resolve<IStaticDataManager>());
  const auto content = loader.LoadEntity<Content, ContentData>("fen");
  context.UnBind();
  // UnBind alone leaves the cache and its content reachable; the Bind after it brings the empty
  // one.
  EXPECT_EQ(context.Resolve<IEntityCache>().GetEntity<Content>("fen"), content);
  context.Bind();
  EXPECT_EQ(context.Resolve<IEntityCache>().size(), 0u);
}

TEST(DummyContext, BindingAgainLeavesTheServicesOfTheFirstBindingToThoseWhoHoldThem) {
  DummyContext context;
  MakeIdleContent("fen").Load(context.Resolve<IStaticDataManager>());
  // Used again after the second Bind, so this reference relies on the context keeping the services
  // of its first binding alive.
  auto& firstCache = context.Resolve<IEntityCache>();
  const auto content = context.Resolve<ILoaderService>().LoadEntity<Content, ContentData>("fen");
  // Taken before binding again: an equal count afterwards means that no holder has let go.
  const long holders = content.use_count();

  context.Bind();
  EXPECT_NE(&context.Resolve<IEntityCache>(), &firstCache);
  EXPECT_EQ(content.use_count(), holders) << "the first entity cache still holds the content";
  EXPECT_EQ(firstCache.GetEntity<Content>("fen"), content);
}

TEST(DummyContext, KeepsSavedRecordsInMemory) {
  const LogCapture log;
  DummyContext context;
  auto& manager = context.Resolve<ISavedDataManager>();
  ContentData data;
  data._isContentSpecific = true;

  EXPECT_EQ(manager.GetSavedData<ContentSavedData>("x", data)->savedId(), "x");
  context.Resolve<UserSavedData>().SetContentId("fen");
  // With a content id set, the same request gives a record stored under "fen_x" instead of "x".
  const auto record = manager.GetSavedData<ContentSavedData>("x", data);
  // That id already belongs to a record of another type, so the answer is null.
  EXPECT_EQ(manager.GetSavedData<UserSavedData>("x", data), nullptr);
  record->SetHasStarted(true);

  auto& serializer = dynamic_cast<DummySerializer&>(manager.serializer());
  EXPECT_EQ(serializer.Stored("fen_x"), record);
  ContentSavedData copy("copy", context.dependencyContainer(), {});
  // The copy has an id of its own, so a started state can only have come from the stored record.
  EXPECT_TRUE(serializer.Deserialize("fen_x", copy) && copy.hasStarted());
  EXPECT_FALSE(serializer.Deserialize("data", copy));
  EXPECT_EQ(log.errors.size(), 1u);
  record->Delete();
  EXPECT_FALSE(serializer.Deserialize("fen_x", copy));
}

TEST(EntitiesDatabase, ReadsBackFromJsonThroughTheFrameworksRecordTypes) {
  RecordRegistry types;
  // Writing and reading below both use this registry, so it is filled before either.
  AddFrameworkRecords(types);
  const Json json = ToJson(MakeIdleContent("fen"), {.types = &types});

  DummyContext context;
  FromJson<EntitiesDatabase>(json, {.types = &types, .strict = true}).Load(context.Resolve<IStaticDataManager>());
  const auto content = context.Resolve<ILoaderService>().LoadEntity<Content, ContentData>("fen");
  EXPECT_EQ(content->nextStageId(), "stage_2");
}

}  // namespace
}  // namespace qf::cranwork
