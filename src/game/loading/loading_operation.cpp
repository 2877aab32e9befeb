/*
 * Supplies what the concrete loading steps share: building their texts, localising them, reporting
 * errors and sending requests. It also creates steps by name, which is how the names in the
 * settings become objects.
 */
#include "game/loading/loading_operation.h"

#include "engine/application.h"
#include "engine/net/http_client.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/i18n.h"

namespace qf::game {

LoadingOperation::Traits LoadingOperation::Keyed(std::string_view word, std::string displayMessage,
                                                 std::string failTitle, std::string failDescription) {
  // The failure keys extend the display key, so that one must be set first. The word "config"
  // gives "loading_operation.config" and "loading_operation.config_failed.title".
  Traits traits = WithFixedFailure(word, std::move(displayMessage), std::move(failTitle), std::move(failDescription));
  traits.failTitle.key = traits.displayMessage.key + "_failed.title";
  traits.failDescription.key = traits.displayMessage.key + "_failed.description";
  return traits;
}

LoadingOperation::Traits LoadingOperation::WithFixedFailure(std::string_view word, std::string displayMessage,
                                                            std::string failTitle, std::string failDescription) {
  return {{Format("loading_operation.{0}", word), std::move(displayMessage)},
          {"", std::move(failTitle)},
          {"", std::move(failDescription)}};
}

std::string LoadingOperation::Localized(const Text& text) const {
  // An empty key marks a text with no translation, and skips the lookup.
  return text.key.empty() ? text.english : m_i18N->GetOrDefault(text.key, text.english);
}

void LoadingOperation::ReportError(std::string_view message, std::string_view type) const {
  container().Resolve<AnalyticsExtensions>().SendFailure(message, type);
}

std::shared_ptr<HttpCall> LoadingOperation::Send(std::string method, std::string url) const {
  // The request is tied to the step's lifetime, which Cancel ends, so a cancelled step does not
  // leave it running.
  return app().http().Send({.method = std::move(method), .url = std::move(url)}, m_lifetime);
}

std::shared_ptr<LoadingOperation> LoadingOperationFactory::Create(const std::string& type, Container& container) const {
  // The match is exact, so a name in the settings must be spelt as TypeName gives it for the added
  // class.
  const auto maker = m_makers.find(type);
  if (maker == m_makers.end()) throw Error(Format("'{0}' is not a loading operation", type));
  return maker->second(container);
}

}  // namespace qf::game
