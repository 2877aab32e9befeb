#pragma once

#include "cranwork/runtime/context.h"

namespace qf {
class Container;
}

namespace qf::game {

class QuillfensJsonSerializer;

/// The framework's services for one start, with the game's own clock, save, economy and events.
class QuillfensContext final : public cranwork::Context {
 public:
  QuillfensContext(cranwork::ContextEnvironment environment, Container& application)
      : Context(std::move(environment)), m_application(application) {}

 private:
  void BindServices() override;
  void LoadServices() override;
  void BindEvents() override;
  void CleanupServices() override;

  std::unique_ptr<cranwork::TimerService> CreateTimerService() override;
  std::unique_ptr<cranwork::ISerializer> CreateSerializer(cranwork::ITimerService& timers,
                                                          cranwork::IEventManager& events) override;
  std::unique_ptr<cranwork::ISavedDataManager> CreateSavedDataManager() override;
  std::unique_ptr<cranwork::Economy> CreateEconomy(cranwork::CurrencyManager& currencies,
                                                   cranwork::ModifierManager& modifiers) override;

  Container& m_application;
  /// That of the present binding.
  QuillfensJsonSerializer* m_serializer = nullptr;
};

/// Binds the framework's services in the container of "Game", under the same keys.
void InstallCranwork(Container& container);

}  // namespace qf::game
