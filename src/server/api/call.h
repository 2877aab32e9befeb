#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/time.h"
#include "server/content_network.h"
#include "server/database.h"
#include "server/http_listener.h"

namespace qf::server {

/// Ends a request with a 4xx status and this message, undoing all that it did.
class Refusal : public Error {
 public:
  explicit Refusal(const std::string& message, int status = 400) : Error(message), m_status(status) {}
  [[nodiscard]] int status() const { return m_status; }

 private:
  int m_status;
};

[[nodiscard]] Response JsonResponse(const Json& body, int status = 200);
/// An error in the back end's envelope.
[[nodiscard]] Response ErrorResponse(int status, std::string_view message);

/// One request to the back end, inside its transaction.
struct Call {
  Database& db;
  const ContentNetwork& content;
  const Request& request;
  Millis now = 0;
  Json body;
  /// What stood for the '*' of the route.
  std::string pathValue;

  /// A member of the body, by its exact name; empty or zero when absent. Refuses one of the wrong kind.
  template <class T>
  [[nodiscard]] T Get(std::string_view name) const {
    try {
      return FromJson<T>(body[name]);
    } catch (const JsonError& error) {
      throw Refusal(std::string(name) + ": " + error.what());
    }
  }

  /// Refuses a text that is absent or blank.
  [[nodiscard]] std::string RequiredText(std::string_view name) const;

  /// Refuses a request that names no device.
  [[nodiscard]] std::string deviceId() const;
  /// The player of the calling device. Refuses a device that has none, or that speaks for another player.
  [[nodiscard]] std::string Authenticate() const;
};

}  // namespace qf::server
