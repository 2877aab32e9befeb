/*
 * Starts the framework from a scene node: it gathers the engine's clock, random source, data
 * folder and settings into an environment, builds a context from that and starts on it.
 * Construction goes through the virtual `CreateContext`, so a derived component can supply its own
 * context.
 */
#include "cranwork/host/main_component.h"

#include "cranwork/runtime/save_folder.h"
#include "cranwork/runtime/vessa_event_listener.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"

namespace qf::cranwork {

void MainComponent::Describe(Fields& f) {
  f("_saveFolder", _saveFolder);
  f("_defaultContentId", _defaultContentId);
}

std::unique_ptr<Context> MainComponent::CreateContext(ContextEnvironment environment) {
  return std::make_unique<Context>(std::move(environment));
}

void MainComponent::OnStart() {
  auto* listener = node().Get<IVessaEventListener>();
  // Checked before the environment is filled in, which dereferences the pointer.
  if (!listener) throw Error("The framework's node has no VessaEventListener");
  // The member takes ownership before `Start` receives the context by reference, so the context
  // outlasts this call.
  _ownedContext = CreateContext({.listener = *listener,
                                 .clock = app().clock(),
                                 .random = app().random(),
                                 .persistentDataFolder = app().device().dataFolder(),
                                 .saveFolderName = _saveFolder,
                                 .flush = app().settings().flush,
                                 .disks = app().container().TryResolve<SaveDisks>(),
                                 .unsaved = app().container().TryResolve<UnsavedFiles>()});
  Start(*_ownedContext);
}

}  // namespace qf::cranwork
