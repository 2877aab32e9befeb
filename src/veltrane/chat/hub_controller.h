#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "veltrane/chat/hub_connection.h"
#include "veltrane/http/veltrane_http.h"

namespace qf::veltrane {

/// Keeps one connection to a hub at a time, and tells a close that was asked for from one that was not.
/// Misuse throws `ArgumentError` or `InvalidOperationError`. Main thread only.
class HubControllerBase {
 public:
  HubControllerBase(Host host, const VeltraneHttp& backEnd);

  /// `onFailed` is told why a first connection could not be made; `Connect` may then be called again.
  void Connect(const Lifetime& owner, std::function<void()> onSuccess,
               std::function<void(const std::string&)> onFailed);
  void Disconnect();
  /// Once a frame, after `HttpClient::Poll`.
  void Update() { m_connection.Update(); }

  /// `Initial` while there is no connection.
  [[nodiscard]] ConnectionState State() const {
    return m_hasConnection ? m_connection.state() : ConnectionState::Initial;
  }

  [[nodiscard]] const Signal<>& OnConnected() const { return m_onConnected; }
  [[nodiscard]] const Signal<>& OnDisconnected() const { return m_onDisconnected; }
  [[nodiscard]] const Signal<>& OnConnectionLost() const { return m_onConnectionLost; }
  [[nodiscard]] const Signal<>& OnReconnected() const { return m_onReconnected; }

 protected:
  ~HubControllerBase() = default;

  /// Returns the connection to make the hub on.
  HubConnection& SetAddress(std::string_view baseUri, std::string_view endPoint);

  const VeltraneHttp& m_backEnd;

 private:
  void HandleConnected();
  void HandleClosed();
  void HandleError(const std::string& error);
  void HandleLostConnection();
  [[nodiscard]] std::string TimeText() const;

  const Clock& m_clock;
  HubConnection m_connection;
  /// Empty until it is initialised.
  std::string m_uri;
  bool m_hasConnection = false;
  bool m_wasConnected = false;
  bool m_wasDisconnectMethodCalled = false;
  std::function<void()> m_onSuccess;
  std::function<void(const std::string&)> m_onFailed;
  Signal<> m_onConnected;
  Signal<> m_onDisconnected;
  Signal<> m_onConnectionLost;
  Signal<> m_onReconnected;
  Lifetime m_lifetime;
};

/// `HubType` wraps the server's methods and is made from the connection and a `Client`, which the server calls back.
template <class HubType, class Client>
class HubController : public HubControllerBase {
 public:
  using HubControllerBase::HubControllerBase;

  /// Once. `endPoint` is resolved as a link would be. `client` must outlive the controller.
  void Init(Client& client, std::string_view baseUri, std::string_view endPoint) {
    m_hub.emplace(SetAddress(baseUri, endPoint), client);
  }
  void Init(Client& client, std::string_view endPoint) { Init(client, m_backEnd.baseUrl, endPoint); }

  /// After `Init`. Its calls fail while there is no connection.
  [[nodiscard]] HubType& Hub() { return m_hub.value(); }

 private:
  std::optional<HubType> m_hub;
};

}  // namespace qf::veltrane
