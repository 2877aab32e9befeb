#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/subscription.h"
#include "cranwork/runtime/dependency_container.h"

namespace qf {
class Clock;
class Random;
}  // namespace qf

namespace qf::cranwork {

class CurrencyManager;
class Economy;
class IEventManager;
class IPriorityLogger;
class ISavedDataManager;
class ISerializer;
class ITimerService;
class IVessaEventListener;
class ModifierManager;
class SaveFolder;
struct SaveDisks;
class TimerService;
class UnsavedFiles;

/// What the framework takes from outside. It must all outlive the context.
struct ContextEnvironment {
  IVessaEventListener& listener;
  const Clock& clock;
  Random& random;
  Path persistentDataFolder;
  /// The save folder's name inside the save root; empty for the root itself.
  std::string saveFolderName;
  Flush flush = Flush::Yes;
  /// None for the real disk.
  const SaveDisks* disks = nullptr;
  /// Where the save folder keeps what the disk refuses, for the next context on it; none to keep nothing.
  UnsavedFiles* unsaved = nullptr;
};

/// The framework's composition root. A game extends the steps, and puts its own classes in through the factories.
class Context {
 public:
  explicit Context(ContextEnvironment environment);
  virtual ~Context();

  /// The folder that holds the save folder of every context.
  [[nodiscard]] static Path SaveRoot(const Path& persistentDataFolder);

  /// Outlives `UnBind`, which takes only the context's own keys out.
  [[nodiscard]] DependencyContainer& dependencyContainer() { return _container; }

  template <class T>
  [[nodiscard]] T& Resolve() const {
    return _container.Resolve<T>();
  }

  /// Creates, binds and loads the services, then registers the event types. A failure stops it there.
  virtual void Bind();
  /// Does nothing unless the services have been created.
  virtual void UnBind();

 protected:
  virtual void CreateServices();
  virtual void BindServices();
  virtual void LoadServices();
  virtual void BindEvents();

  virtual void UnbindEvents();
  virtual void CleanupServices();
  virtual void UnbindServices();
  /// The services' memory stays until the context goes or is bound again, since whatever is being torn down
  /// beside it may still refer to them.
  virtual void DestroyServices();

  // Nothing is bound yet when these are called.
  [[nodiscard]] virtual std::unique_ptr<TimerService> CreateTimerService();
  [[nodiscard]] virtual std::unique_ptr<ISerializer> CreateSerializer(ITimerService& timers, IEventManager& events);
  [[nodiscard]] virtual std::unique_ptr<ISavedDataManager> CreateSavedDataManager();
  [[nodiscard]] virtual std::unique_ptr<Economy> CreateEconomy(CurrencyManager& currencies, ModifierManager& modifiers);
  [[nodiscard]] virtual std::unique_ptr<IPriorityLogger> CreateLogger();
  [[nodiscard]] virtual std::string userSavedId() const { return "user_saved_data"; }

  /// Keeps the services of this binding for the context's whole life, so that the next `Bind` makes new ones and
  /// leaves these to whoever holds them.
  void KeepServices();

  [[nodiscard]] const ContextEnvironment& environment() const { return _environment; }
  [[nodiscard]] virtual Path saveFolder() const;
  [[nodiscard]] SaveFolder OpenSaveFolder() const;

 private:
  struct Services;

  ContextEnvironment _environment;
  std::unique_ptr<Services> _services;
  std::unique_ptr<Services> _retired;
  std::vector<std::unique_ptr<Services>> _kept;
  DependencyContainer _container;
  Subscription _loggerRegistration;
};

}  // namespace qf::cranwork
