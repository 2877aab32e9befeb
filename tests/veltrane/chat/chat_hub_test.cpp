/*
 * Drives the chat client against a scripted hub on a real loopback socket, all from the test's own
 * thread. Events, hub calls and connection errors are appended to the one list `heard`, so their
 * order can be checked, while `peer` logs what came over the wire. Nothing moves by itself:
 * `Until` polls the peer, the HTTP client and the chat in turn, and time passes for the client
 * when a test advances the stepped clock.
 */
#include "veltrane/chat/chat_hub.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "veltrane/chat/hub_peer.h"
#include "veltrane/client_fixture.h"

namespace qf::veltrane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Chat : ClientFixture, IChatHubClient {
  Chat() {
    owner += chat.OnDisconnected().Subscribe([this] { heard.emplace_back("disconnected"); });
    owner += chat.OnConnectionLost().Subscribe([this] { heard.emplace_back("lost"); });
    owner += chat.OnReconnected().Subscribe([this] { heard.emplace_back("reconnected"); });
  }

  void OnJoinChannel(const OnJoinChannelData& data) override { heard.push_back("joined " + data.channel); }
  // The client must survive this throw: the ordering test sends this call first and still expects
  // the later ones.
  void OnLeftChannel(const OnLeftChannelData&) override { throw Error("a faulty handler"); }
  void OnReceiveMessage(const OnReceiveMessageData& data) override { heard.push_back(data.message.content); }

  /// Runs frames, without moving the clock.
  void Until(const std::function<bool()>& condition) {
    // Measured in real time, as the stepped clock stands still here; an event that never comes
    // fails the test instead of hanging it.
    const SystemClock patience;
    while (!condition()) {
      if (patience.RealSeconds() > 20) throw Error("It never happened");
      peer.Poll();
      http.Poll();
      chat.Update();
    }
  }

  /// The next things that the caller is told.
  std::string Next(std::size_t count = 1) {
    Until([&] { return heard.size() >= count; });
    return Join(std::exchange(heard, {}), ", ");
  }

  std::string NextReceived() {
    // Earlier records are dropped, so call this before the peer is polled again after the message
    // in question was sent.
    peer.received.clear();
    Until([&] { return !peer.received.empty(); });
    return peer.received.front();
  }

  std::string Connect() {
    chat.Connect(
        owner, [this] { heard.emplace_back("connected"); },
        [this](const std::string& error) { heard.push_back(error); });
    return Next();
  }

  void Start() {
    // The hub lies beside "/api" and not below it: the peer sees "/chat".
    sdk.http().baseUrl = peer.url() + "/api";
    chat.Init(*this, "chat");
    ASSERT_EQ(Connect(), "connected");
  }

  std::vector<std::string> heard;
  HubPeer peer;
  ChatHubController chat{host, sdk.http()};
};

TEST_F(Chat, NegotiatesShakesHandsAndCallsTheServer) {
  Start();
  // The token "t+1" has to be escaped, as a bare plus in a query can be read as a space.
  EXPECT_THAT(peer.requests, ElementsAre("POST /chat/negotiate?negotiateVersion=1", "GET /chat?id=t%2B1"));
  EXPECT_THAT(peer.received, ElementsAre(R"({"protocol":"json","version":1}|)"));

  const auto join = chat.Hub().JoinChannel(owner, {"c", DebugData{0.5F, 0}});
  EXPECT_EQ(NextReceived(), R"({"type":1,"target":"JoinChannel","arguments":[{"Channel":"c",)"
                            R"("Debug":{"WaitForSeconds":0.5,"RandomErrorChance":0.0}}]}|)");
  Until([&] { return join.succeeded(); });

  const auto fetch = chat.Hub().FetchMessages(owner, {"c"});
  EXPECT_EQ(NextReceived(), R"({"type":1,"invocationId":"2","target":"FetchMessages","arguments":[{"Channel":"c",)"
                            R"("Since":"0001-01-01T00:00:00","Debug":null}]}|)");
  const auto refused = chat.Hub().FetchMessages(owner, {"secret"});
  // The answers come in reverse order, so they must be matched by invocationId. The refusal is
  // read first, so waiting for `fetch` covers both calls.
  peer.Send(R"({"type":3,"invocationId":"3","error":"no"}|{"type":3,"invocationId":"2","result":[{"content":"hi"}]}|)");
  Until([&] { return fetch.isDone(); });
  EXPECT_EQ(fetch.response().at(0).content, "hi");
  EXPECT_EQ(refused.error().message, "no");

  chat.Hub().SendMessage(owner, {{.content = "bye"}});
  chat.Hub().LeaveChannel(owner, {"c"});
  // The two calls just made must still go out, in order, before the line closes.
  chat.Disconnect();
  EXPECT_EQ(Next(), "disconnected");
  EXPECT_THAT(Join(peer.received, ""), testing::ContainsRegex("SendMessage.*bye.*LeaveChannel"));
  EXPECT_EQ(chat.State(), ConnectionState::Initial);
}

TEST_F(Chat, DeliversTheServersCallsInOrderHoweverTheyAreCut) {
  Start();
  // A throwing handler, a ping and an unknown target must not stop the flow. "OnJoin" and
  // "Channel" are halves of one record cut across two WebSocket messages, so the client has to
  // buffer up to the separator.
  peer.Send(R"({"type":1,"target":"OnLeftChannel","arguments":[{}]}|{"type":6}|{"type":1,"target":"OnJoin)");
  peer.Send(R"(Channel","arguments":[{"channel":"c"}]}|{"type":1,"target":"Unknown","arguments":[]}|)");
  peer.Send(R"({"type":1,"target":"OnReceiveMessage","arguments":[{"Message":{"Content":"hello"}}]}|)");
  EXPECT_EQ(Next(2), "joined c, hello");

  peer.Send("not JSON|");
  EXPECT_EQ(Next(), "lost");
}

TEST_F(Chat, PingsTimesCallsOutAndLeavesASilentServer) {
  Start();
  const auto fetch = chat.Hub().FetchMessages(owner, {"c"});
  NextReceived();
  // At 14.9 seconds nothing is due; the next 0.1 makes 15, when the ping goes out and the
  // unanswered call is canceled.
  clock.Advance(14.9);
  chat.Update();
  EXPECT_FALSE(fetch.isDone());
  clock.Advance(0.1);
  EXPECT_EQ(NextReceived(), R"({"type":6}|)");
  EXPECT_THAT(fetch.error().message, HasSubstr("canceled"));

  // This makes 30 seconds without a word from the peer, after which the client replaces the line.
  clock.Advance(15);
  EXPECT_EQ(Next(), "reconnected");
}

TEST_F(Chat, ReconnectsAfterADropUntilItsTriesRunOut) {
  Start();
  const auto fetch = chat.Hub().FetchMessages(owner, {"c"});
  peer.Drop();
  EXPECT_EQ(Next(), "reconnected");
  EXPECT_TRUE(fetch.failed());

  peer.refusing = true;
  peer.requests.clear();
  peer.Drop();
  // The first try needs no advance of the clock, so the loop starts at 1. With four delays it
  // would see tries 1 to 3 refused, and its last advance would start the fourth, whose refusal
  // ends in "lost". Waiting for `http` to be idle lets the client take in each refusal before the
  // time moves on.
  for (std::size_t tries = 1; tries < HubConnection::kReconnectDelays.size(); ++tries) {
    Until([&] { return peer.requests.size() == tries && !http.busy(); });
    EXPECT_EQ(chat.State(), ConnectionState::Reconnecting);
    clock.Advance(static_cast<double>(HubConnection::kReconnectDelays[tries]) / kSecond);
  }
  EXPECT_EQ(Next(), "lost");

  peer.refusing = false;
  EXPECT_EQ(Connect(), "connected");
  // Type 7 is the protocol's close message.
  peer.Send(R"({"type":7}|)");
  EXPECT_EQ(Next(), "lost") << "a close that the caller did not ask for";
}

TEST_F(Chat, AFailedFirstConnectionCanBeTriedAgainAndMisuseThrows) {
  EXPECT_THROW(Connect(), InvalidOperationError);
  // The first negotiation reaches the plain test server, which redirects to the peer; the query
  // "a=b" and the key must turn up in the WebSocket request at the end.
  server.Serve("/chat/negotiate", {200, Format(R"({{"url":"{0}/moved?a=b","accessToken":"key"}})", peer.url())});
  chat.Init(*this, "chat");
  EXPECT_THROW(chat.Init(*this, "chat"), InvalidOperationError);

  // A call made before the connection waits for it, and fails along with it.
  const auto early = chat.Hub().JoinChannel(owner, {"c"});
  peer.refusing = true;
  EXPECT_EQ(Connect(), "Negotiation failed: HTTP 403");
  EXPECT_TRUE(early.failed());

  peer.refusing = false;
  peer.handshakeAnswer = R"({"error":"too old"}|)";
  EXPECT_EQ(Connect(), "too old");

  peer.handshakeAnswer = "{}|";
  EXPECT_EQ(Connect(), "connected");
  EXPECT_EQ(peer.requests.back(), "GET /moved?a=b&id=t%2B1 Bearer key");
  EXPECT_THROW(Connect(), InvalidOperationError);
}

}  // namespace
}  // namespace qf::veltrane
