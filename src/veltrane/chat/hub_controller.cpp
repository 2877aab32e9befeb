/*
 * Turns the signals of one `HubConnection` into results for the game: success or failure of a
 * `Connect`, an intended disconnect, or a lost connection. `SetAddress` must succeed once before
 * `Connect`, and a new `Connect` is allowed once `m_hasConnection` is cleared. The other two flags
 * record whether the handshake succeeded and whether `Disconnect` was called, and the handlers
 * choose their signal by them.
 */
#include "veltrane/chat/hub_controller.h"

#include "base/log.h"
#include "engine/net/url.h"

namespace qf::veltrane {

HubControllerBase::HubControllerBase(Host host, const VeltraneHttp& backEnd)
    : m_backEnd(backEnd), m_clock(host.clock), m_connection(host.http, host.clock) {
  m_lifetime += m_connection.OnConnected().Subscribe([this] { HandleConnected(); });
  m_lifetime += m_connection.OnClosed().Subscribe([this] { HandleClosed(); });
  m_lifetime += m_connection.OnError().Subscribe([this](const std::string& error) { HandleError(error); });
  m_lifetime += m_connection.OnReconnecting().Subscribe([this](const std::string& reason) {
    LogWarning("[HubController.HandleReconnecting] [{0}] {1}", TimeText(), reason);
  });
  m_lifetime += m_connection.OnReconnected().Subscribe([this] {
    LogWarning("[HubController.HandleReconnected] [{0}]", TimeText());
    m_onReconnected.Emit();
  });
}

HubConnection& HubControllerBase::SetAddress(std::string_view baseUri, std::string_view endPoint) {
  if (!m_uri.empty()) throw InvalidOperationError("HubController Already initialized!");
  if (!IsWebUrl(baseUri)) throw ArgumentError("baseUri");
  const std::optional<std::string> uri = ResolveUrl(baseUri, endPoint);
  if (endPoint.empty() || !uri) throw ArgumentError("endPoint");
  // Set only after every check, so a refused address leaves the controller free to be initialised
  // again.
  m_uri = *uri;
  return m_connection;
}

void HubControllerBase::Connect(const Lifetime& owner, std::function<void()> onSuccess,
                                std::function<void(const std::string&)> onFailed) {
  if (!onSuccess) throw ArgumentError("onSuccess");
  if (!onFailed) throw ArgumentError("onFailed");
  if (m_uri.empty()) throw InvalidOperationError("HubController is not initialized");
  if (m_hasConnection) throw InvalidOperationError("HubController already has a connection");

  m_onSuccess = owner.Guard(std::move(onSuccess));
  m_onFailed = owner.Guard(std::move(onFailed));
  m_hasConnection = true;
  // Left set from an earlier connection, this would make the server's next close look intended.
  m_wasDisconnectMethodCalled = false;
  m_connection.StartConnect(m_uri);
}

void HubControllerBase::Disconnect() {
  m_wasDisconnectMethodCalled = true;
  m_connection.StartClose();
}

void HubControllerBase::HandleConnected() {
  m_wasConnected = true;
  m_onFailed = nullptr;
  // Taken out before the signal, so the callback runs after the subscribers even if one of them
  // changes the members.
  auto onSuccess = std::exchange(m_onSuccess, nullptr);
  m_onConnected.Emit();
  CallOnce(onSuccess);
}

void HubControllerBase::HandleClosed() {
  LogInfo("[HubController.OnClosed] [{0}]", TimeText());
  // A clean close that nobody here asked for counts as a loss.
  if (!m_wasDisconnectMethodCalled) return HandleLostConnection();
  // Cleared before the signal, so that a subscriber may call `Connect` at once.
  m_hasConnection = m_wasConnected = false;
  m_onDisconnected.Emit();
}

void HubControllerBase::HandleError(const std::string& error) {
  LogError("[HubController.HandleError] {0}", error);
  // After a successful handshake an error means the retries are over or were not allowed; before
  // it, the first connection failed and `onFailed` hears why.
  if (m_wasConnected) return HandleLostConnection();
  m_hasConnection = false;
  CallOnce(m_onFailed, error);
}

void HubControllerBase::HandleLostConnection() {
  LogWarning("[HubController.HandleLostConnection]");
  m_hasConnection = m_wasConnected = false;
  m_onConnectionLost.Emit();
}

std::string HubControllerBase::TimeText() const { return ToIso8601(m_clock.UtcNow()); }

}  // namespace qf::veltrane
