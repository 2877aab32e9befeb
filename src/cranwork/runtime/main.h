#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "cranwork/runtime/context.h"
#include "cranwork/runtime/entities_database.h"

namespace qf::cranwork {

class Content;
class IEventManager;
class ILoaderService;
class UserSavedData;

/// The framework's entry: it binds a context, and starts and switches contents. A game overrides the steps.
class Main {
 public:
  virtual ~Main() = default;

  /// Binds `context`, announces a new player and starts `ContentToLoad`. The context must last until `Stop`.
  void Start(Context& context);
  /// Unbinds the context. Does nothing unless started.
  void Stop();

  /// Clears the running content, if any, and starts this one. A step that fails ends it with that error.
  virtual void StartGame(const std::string& contentId);
  virtual void CleanupUI() {}

  /// Those of the databases, in their order.
  [[nodiscard]] std::vector<std::string> contentIds() const;

  /// Throws before `Start`, as do the four below.
  [[nodiscard]] Context& context() const;
  [[nodiscard]] DependencyContainer& dependencyContainer() const { return context().dependencyContainer(); }
  [[nodiscard]] IEventManager& eventManager() const;
  [[nodiscard]] ILoaderService& loaderService() const;
  [[nodiscard]] UserSavedData& userSavedData() const;

  /// For tools; starting does not read it.
  std::string _defaultContentId;
  /// One for each content.
  std::vector<EntitiesDatabase> _entitiesDatabases;
  std::optional<EntitiesDatabase> _globalEntitiesDatabase;

 protected:
  [[nodiscard]] virtual std::string ContentToLoad() const { return {}; }

  virtual void Init();
  virtual void Terminate();
  virtual void SetUser();

  virtual void ClearContent();
  virtual void LoadData();
  virtual void InitializeUI() {}
  virtual void SetupContent();
  virtual void LoadContent();
  virtual void LoadStage();
  virtual void OnAdvanceStage() { LoadStage(); }

  /// The content being started or running.
  std::string _contentId;
  /// None until the first `LoadContent`.
  std::shared_ptr<Content> _content;

 private:
  Context* _context = nullptr;
  bool _started = false;
  Subscription _advanceStage;
};

}  // namespace qf::cranwork
