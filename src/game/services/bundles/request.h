#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qf {
class Container;
}

namespace qf::game {

/// The download of one file, from a server or from what is packed with the game. A routine can await it, and
/// destroying it aborts it. Failures are never thrown.
class Request {
 public:
  /// Begins the address of a file below the packed folder: "jar:cdn/asset_bundles/lengths".
  static constexpr std::string_view kPackagedScheme = "jar:";
  static constexpr std::string_view kAbortedMessage = "Request Aborted!";

  /// Sends the request.
  [[nodiscard]] static std::unique_ptr<Request> Get(Container& container, std::string uri);

  virtual ~Request() = default;

  [[nodiscard]] virtual bool isDone() const = 0;
  /// Only once the whole file is here.
  [[nodiscard]] virtual bool isSuccess() const = 0;
  /// Empty while it runs, and after a success.
  [[nodiscard]] virtual std::string failMessage() const = 0;
  /// From 0 to 1.
  [[nodiscard]] virtual float progress() const = 0;
  [[nodiscard]] virtual std::int64_t downloadedBytes() const = 0;
  /// Empty unless it succeeded.
  [[nodiscard]] virtual std::string_view data() const = 0;

  virtual void Abort() = 0;
};

}  // namespace qf::game
