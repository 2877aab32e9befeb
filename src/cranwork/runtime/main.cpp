/*
 * Runs the start of a game and the switch between contents as a fixed order of overridable steps.
 * The context is bound first, because the later steps resolve their services from it. Records are
 * loaded before the content and its stage, which are made from them, and the initialized event
 * goes out only when both are in place.
 */
#include "cranwork/runtime/main.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void Main::Start(Context& context) {
  _context = &context;
  _started = true;
  Init();
  SetUser();
  StartGame(ContentToLoad());
}

void Main::Stop() {
  if (std::exchange(_started, false)) Terminate();
}

void Main::StartGame(const std::string& contentId) {
  // The id already names the new content while the old one is being cleared.
  _contentId = contentId;
  if (_content) {
    CleanupUI();
    ClearContent();
  }
  LoadData();
  InitializeUI();
  SetupContent();
  LoadContent();
  LoadStage();
  eventManager().Send<CranworkInitializedEvent>();
}

std::vector<std::string> Main::contentIds() const {
  std::vector<std::string> ids;
  for (const EntitiesDatabase& database : _entitiesDatabases) ids.emplace_back(database.contentId());
  return ids;
}

Context& Main::context() const {
  if (!_context) throw Error("The framework has not been started");
  return *_context;
}

IEventManager& Main::eventManager() const { return context().Resolve<IEventManager>(); }

ILoaderService& Main::loaderService() const { return context().Resolve<ILoaderService>(); }

UserSavedData& Main::userSavedData() const { return context().Resolve<UserSavedData>(); }

void Main::Init() {
  context().Bind();
  dependencyContainer().Bind<Main>(*this);
}

void Main::Terminate() { context().UnBind(); }

void Main::SetUser() {
  if (userSavedData().isNew()) eventManager().Send<NewUserPlayerEvent>();
}

void Main::ClearContent() {
  // Dropped first, so that an advance event sent during the clearing loads no stage into the
  // outgoing content.
  _advanceStage.Reset();
  eventManager().Send<PreClearContentEvent>();
  eventManager().Send<ClearContentPlayerEvent>();
  _content->Cleanup(context().Resolve<IEntityCache>());
}

void Main::LoadData() {
  auto& staticData = context().Resolve<IStaticDataManager>();
  if (_globalEntitiesDatabase) _globalEntitiesDatabase->Load(staticData);
  const auto database = std::ranges::find(_entitiesDatabases, _contentId, &EntitiesDatabase::contentId);
  // An id without a database is no error here: the global one may hold the content, and if it does
  // not, LoadContent throws.
  if (database != _entitiesDatabases.end()) database->Load(staticData);
}

void Main::SetupContent() { eventManager().Send<SetContentPlayerEvent>(_contentId); }

void Main::LoadContent() {
  auto content = loaderService().LoadEntity<Content, ContentData>(_contentId);
  if (!content) throw DataNotFoundException(Format("There is no content with the id {0}", _contentId));
  _content = std::move(content);
  dependencyContainer().Bind<Content>(_content);
  _content->Initialize();
  // Subscribed after Initialize, since StartGame loads the first stage itself.
  _advanceStage = eventManager().Subscribe<AdvanceStagePlayerEvent>([this] { OnAdvanceStage(); });
}

// Serves the first stage and a later advance alike, so the content must already answer with the
// new stage id when the advance event arrives.
void Main::LoadStage() {
  const std::string stageId = _content->currentStageId();
  auto stage = loaderService().LoadEntity<Stage, StageData>(stageId);
  if (!stage) throw DataNotFoundException(Format("There is no stage with the id {0}", stageId));
  _content->BeginStage(std::move(stage));
}

}  // namespace qf::cranwork
