#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/type_name.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "game/loading/loading_settings.h"

namespace qf {
class HttpCall;
}

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class I18N;

/// One step of loading, made anew for each run. It has succeeded when `Load` returns, and has failed when that throws.
class LoadingOperation : public Injectable {
 public:
  /// Localised when its key has a text, and otherwise in English.
  struct Text {
    std::string key;
    std::string english;
  };

  struct Traits {
    Text displayMessage;
    Text failTitle;
    Text failDescription;
    /// While it runs, the bar shows this step's progress alone.
    bool hasOwnBar = false;
    bool hasTimeout = true;
  };

  LoadingOperation(Container& container, Traits traits) : Injectable(container), m_traits(std::move(traits)) {}

  virtual Routine Load(LoadingArguments& args) = 0;
  /// Aborts what it has under way, and silences its callbacks.
  virtual void Cancel() { m_lifetime.End(); }

  /// From 0 to 1, while it runs.
  [[nodiscard]] virtual float Progress() const { return 0; }
  [[nodiscard]] bool HasOwnBar() const { return m_traits.hasOwnBar; }
  [[nodiscard]] bool HasTimeout() const { return m_traits.hasTimeout; }
  [[nodiscard]] virtual std::string DisplayMessage() const { return Localized(m_traits.displayMessage); }
  [[nodiscard]] std::string FailTitle() const { return Localized(m_traits.failTitle); }
  [[nodiscard]] std::string FailDescription() const { return Localized(m_traits.failDescription); }
  /// What the retry button does, where running the step again would not help.
  [[nodiscard]] virtual std::function<void()> FailCallback() const { return nullptr; }

 protected:
  /// The keys "loading_operation.<word>", "…_failed.title" and "…_failed.description".
  [[nodiscard]] static Traits Keyed(std::string_view word, std::string displayMessage, std::string failTitle,
                                    std::string failDescription);
  /// Only the display message is localised.
  [[nodiscard]] static Traits WithFixedFailure(std::string_view word, std::string displayMessage, std::string failTitle,
                                               std::string failDescription);

  [[nodiscard]] std::string Localized(const Text& text) const;
  /// Tells analytics. `type` is the class and the operation that failed.
  void ReportError(std::string_view message, std::string_view type) const;
  [[nodiscard]] std::shared_ptr<HttpCall> Send(std::string method, std::string url) const;

  Traits m_traits;
  Injected<I18N> m_i18N{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Lifetime m_lifetime;
};

/// The steps that the loading settings may name.
class LoadingOperationFactory {
 public:
  template <class... Steps>
  void Add() {
    ((m_makers[TypeName<Steps>()] = [](Container& container) { return container.Make<Steps>(); }), ...);
  }

  /// Throws for a name that was not added.
  [[nodiscard]] std::shared_ptr<LoadingOperation> Create(const std::string& type, Container& container) const;

 private:
  std::map<std::string, std::function<std::shared_ptr<LoadingOperation>(Container&)>> m_makers;
};

}  // namespace qf::game
