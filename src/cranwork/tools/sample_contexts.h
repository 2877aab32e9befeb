#pragma once

#include <memory>

#include "cranwork/runtime/context.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/value_records.h"

// Two ways in which a context extends the framework's services, for the sample scenes.
namespace qf::cranwork {

class DummySerializer;
class PlotPointDataProvider;
class PlotPointManager;
class UserSavedData;

/// Writes what the framework reports to the engine's log, plain lines included, for tools that are read there.
class ToolLogger final : public IPriorityLogger {
 public:
  void LogWithPriority(std::string_view message, int priority) override;
  void LogException(const std::exception_ptr& exception) override;
  void SetMinPriority(int priority) override { _minPriority = priority; }

 private:
  int _minPriority = LoggerPriority::LOG_ALL;
};

/// Keeps the user record in memory instead of in a file, so that every start begins as a new user; the other
/// records are written as usual and stay.
class ExampleContext : public Context {
 public:
  using Context::Context;

 protected:
  void CreateServices() override;
  void BindServices() override;
  std::unique_ptr<IPriorityLogger> CreateLogger() override { return std::make_unique<ToolLogger>(); }

 private:
  std::shared_ptr<DummySerializer> _memory;
  std::shared_ptr<UserSavedData> _userSavedData;
};

/// Adds the framework's story services and their events. The story manager is cleaned up by `PlotPointMain`.
class PlotPointContext : public Context {
 public:
  using Context::Context;
  ~PlotPointContext() override;

 protected:
  void CreateServices() override;
  void DestroyServices() override;
  void BindServices() override;
  void UnbindServices() override;
  void LoadServices() override;
  void BindEvents() override;
  std::unique_ptr<IPriorityLogger> CreateLogger() override { return std::make_unique<ToolLogger>(); }

 private:
  std::unique_ptr<PlotPointDataProvider> _plotPointDataProvider;
  std::unique_ptr<PlotPointManager> _plotPointManager;
  /// Kept until the context is bound again or goes, as the services are.
  std::unique_ptr<PlotPointManager> _retiredManager;
};

/// One amount of a currency for another.
struct Exchange {
  Exchange(CurrencyAmount input, CurrencyAmount output)
      : inputAmount(std::move(input)), outputAmount(std::move(output)) {}

  const CurrencyAmount inputAmount;
  const CurrencyAmount outputAmount;
};

}  // namespace qf::cranwork
