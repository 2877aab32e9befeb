#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltrane/chat/hub_controller.h"

namespace qf::veltrane {

struct ChatMessage {
  std::string id = "00000000-0000-0000-0000-000000000000";
  std::string channel;
  std::string sender;
  std::string content;
  DateTime timeStamp;
  std::string type;

  void Describe(Fields& f) {
    f("Id", id);
    f("Channel", channel);
    f("Sender", sender);
    f("Content", content);
    f("TimeStamp", timeStamp);
    f("Type", type);
  }
};

/// Asks the server to delay or fail a call, for testing.
struct DebugData {
  float waitForSeconds = 0;
  float randomErrorChance = 0;

  void Describe(Fields& f) {
    f("WaitForSeconds", waitForSeconds);
    f("RandomErrorChance", randomErrorChance);
  }
};

struct SendMessageData {
  ChatMessage message;
  std::optional<DebugData> debug;

  void Describe(Fields& f) {
    f("Message", message);
    f("Debug", debug);
  }
};

struct FetchMessagesData {
  std::string channel;
  DateTime since;
  std::optional<DebugData> debug;

  void Describe(Fields& f) {
    f("Channel", channel);
    f("Since", since);
    f("Debug", debug);
  }
};

struct JoinChannelData {
  std::string channel;
  std::optional<DebugData> debug;

  void Describe(Fields& f) {
    f("Channel", channel);
    f("Debug", debug);
  }
};

using LeaveChannelData = JoinChannelData;

struct OnJoinChannelData {
  std::string channel;
  void Describe(Fields& f) { f("Channel", channel); }
};

using OnLeftChannelData = OnJoinChannelData;

struct OnReceiveMessageData {
  ChatMessage message;
  void Describe(Fields& f) { f("Message", message); }
};

/// What the server may call. The calls come one at a time, on the main thread.
class IChatHubClient {
 public:
  virtual ~IChatHubClient() = default;
  virtual void OnJoinChannel(const OnJoinChannelData& data) = 0;
  virtual void OnLeftChannel(const OnLeftChannelData& data) = 0;
  virtual void OnReceiveMessage(const OnReceiveMessageData& data) = 0;
};

/// The chat's methods on the server. A call that has not ended after `Timeout` fails.
class ChatHub {
 public:
  static constexpr Millis Timeout = 15 * kSecond;

  ChatHub(HubConnection& connection, IChatHubClient& client);

  // The server does not answer these three: they succeed once they are sent.
  Call<NoData> SendMessage(const Lifetime& owner, const SendMessageData& data);
  Call<NoData> JoinChannel(const Lifetime& owner, const JoinChannelData& data);
  Call<NoData> LeaveChannel(const Lifetime& owner, const LeaveChannelData& data);

  Call<std::vector<ChatMessage>> FetchMessages(const Lifetime& owner, const FetchMessagesData& data);

 private:
  HubConnection& m_connection;
};

using ChatHubController = HubController<ChatHub, IChatHubClient>;

}  // namespace qf::veltrane
