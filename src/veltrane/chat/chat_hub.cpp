/*
 * Ties a typed chat client to a hub connection by method name: incoming JSON is parsed and passed
 * to the client's handlers, while outgoing calls turn their data into JSON and go out with a
 * timeout.
 */
#include "veltrane/chat/chat_hub.h"

namespace qf::veltrane {

namespace {

// `Data` is deduced from the handler's parameter, so each method is parsed into the type its
// handler takes. The client is captured by reference and must outlive the registration.
template <class Data>
void Forward(HubConnection& connection, std::string_view method, IChatHubClient& client,
             void (IChatHubClient::*handler)(const Data&)) {
  connection.On(
      method, [&client, handler](const Json& argument) { (client.*handler)(FromJson<Data>(argument, kWireOptions)); });
}

}  // namespace

ChatHub::ChatHub(HubConnection& connection, IChatHubClient& client) : m_connection(connection) {
  Forward(connection, "OnJoinChannel", client, &IChatHubClient::OnJoinChannel);
  Forward(connection, "OnLeftChannel", client, &IChatHubClient::OnLeftChannel);
  Forward(connection, "OnReceiveMessage", client, &IChatHubClient::OnReceiveMessage);
}

Call<NoData> ChatHub::SendMessage(const Lifetime& owner, const SendMessageData& data) {
  return m_connection.Send(owner, "SendMessage", ToJson(data), Timeout);
}

Call<NoData> ChatHub::JoinChannel(const Lifetime& owner, const JoinChannelData& data) {
  return m_connection.Send(owner, "JoinChannel", ToJson(data), Timeout);
}

Call<NoData> ChatHub::LeaveChannel(const Lifetime& owner, const LeaveChannelData& data) {
  return m_connection.Send(owner, "LeaveChannel", ToJson(data), Timeout);
}

// Uses `Invoke` where the others use `Send`, since this call brings back a result.
Call<std::vector<ChatMessage>> ChatHub::FetchMessages(const Lifetime& owner, const FetchMessagesData& data) {
  return m_connection.Invoke<std::vector<ChatMessage>>(owner, "FetchMessages", ToJson(data), Timeout);
}

}  // namespace qf::veltrane
