#pragma once

#include <functional>
#include <memory>
#include <string>

#include "veltrane/chat/action_queue.h"

namespace qf::veltrane {

/// A WebSocket for texts. It works on a thread of its own and reports through a queue; destroying it cuts the line.
class WebSocket {
 public:
  struct Handlers {
    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onText;
    /// The last report. The text is empty after an orderly close by either side.
    std::function<void(const std::string& error)> onClosed;
  };

  /// `url` is an http or https address; for https, the peer's certificate and name are verified. `bearerToken` may be
  /// empty. `queue` must outlive the socket, and may then still hold reports. Throws `ArgumentError` for a bad address.
  [[nodiscard]] static std::unique_ptr<WebSocket> Open(const std::string& url, const std::string& bearerToken,
                                                       ActionQueue& queue, Handlers handlers);
  virtual ~WebSocket() = default;

  // These two are for after `onOpen`, and take effect in the order they are called.
  virtual void Send(std::string text, std::function<void()> onSent = {}) = 0;
  virtual void Close() = 0;
};

}  // namespace qf::veltrane
