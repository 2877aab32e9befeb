/*
 * Sends real requests to a local test server and checks what a call reports when it succeeds,
 * fails, stalls or is aborted. Send only starts a call; its result and callback arrive in Poll,
 * which the fixture's Settle runs after waiting. Timeouts follow a stepped clock, so they pass
 * without real delay. The last test covers the URL helpers on their own, with no client or server.
 */
#include "engine/net/http_client.h"

#include <gmock/gmock.h>

#include "engine/net/url.h"
#include "support/log_capture.h"
#include "support/test_server.h"

namespace qf {
namespace {

class HttpClientTest : public testing::Test {
 protected:
  void Settle() {
    client.Wait(kMinute);
    client.Poll();
  }

  std::shared_ptr<HttpCall> Fetch(HttpRequest request) {
    auto call = client.Send(std::move(request), owner);
    Settle();
    return call;
  }

  TestServer server;
  SteppedClock clock;
  // Declared after the clock that it holds on to, and so destroyed before it.
  HttpClient client{clock};
  Lifetime owner;
};

TEST_F(HttpClientTest, SendsHeadersAndABodyWithAnyMethod) {
  server.Serve("/thing", {.status = 201, .body = "made", .headers = {{"ETag", "\"abc\""}}});
  // The explicit length keeps the zero byte and the b after it; from the bare literal the string
  // would end after the a.
  const std::string body("a\0b", 3);
  for (const std::string method : {"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    const auto call =
        Fetch({.method = method, .url = server.url("/thing?x=1"), .headers = {{"key", "v"}}, .body = body});

    EXPECT_TRUE(call->isSuccess()) << method << call->error();
    EXPECT_EQ(call->statusText(), "Created");
    // Header names are matched without regard to case: the server sent "ETag".
    EXPECT_EQ(call->header("etag"), "\"abc\"");
    EXPECT_EQ(call->body(), "made");
    const RecordedRequest seen = server.requests().back();
    EXPECT_EQ(seen.method + seen.target + seen.body, method + "/thing?x=1" + body);
    EXPECT_EQ(seen.header("key"), "v");
  }

  // A HEAD answer carries headers but no body, even though the server has "made" to offer. The
  // method, too, is accepted in mixed case.
  const auto head = Fetch({.method = "Head", .url = server.url("/thing")});
  EXPECT_EQ(head->header("ETag"), "\"abc\"");
  EXPECT_EQ(head->body(), "");

  const auto missing = Fetch({.url = server.url("/missing")});
  // An error status is still a whole answer, so the call is answered without being a success.
  EXPECT_TRUE(missing->answered());
  EXPECT_FALSE(missing->isSuccess());
}

TEST_F(HttpClientTest, AnythingShortOfAWholeAnswerIsAConnectionError) {
  server.Serve("/cut", {.body = "0123456789", .delivery = Delivery::CutOff});
  server.Serve("/large", {.body = std::string(5000, 'x')});
  server.Serve("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
  // The redirect shows that the scheme is checked again for the new address. The large body has
  // 5000 bytes against a limit of 4000. The line break in the last header value would start a
  // header of its own if it were sent.
  const HttpRequest requests[] = {
      {.url = TestServer::DeadUrl()},
      {.url = "file:///etc/passwd"},
      {.url = server.url("/to-file")},
      {.url = server.url("/cut")},
      {.url = server.url("/large"), .maxAnswerBytes = 4000},
      {.url = server.url("/large"), .headers = {{"name", "a\r\nsmuggled: 1"}}},
  };
  for (const HttpRequest& request : requests) {
    const auto call = Fetch(request);
    EXPECT_EQ(call->result(), HttpResult::ConnectionError) << request.url;
    EXPECT_FALSE(call->isSuccess());
    EXPECT_NE(call->error(), "");
    // What arrived before the failure is withheld, so a caller cannot take half a body for a whole
    // one.
    EXPECT_EQ(call->body(), "");
  }
}

TEST_F(HttpClientTest, FollowsARedirectOnlyWithoutHeaders) {
  server.Serve("/old", {.status = 302, .headers = {{"Location", "/new"}, {"ETag", "old"}}});
  server.Serve("/new", {.body = "here", .headers = {{"ETag", "new"}}});

  // The tag is that of the second answer; the headers of the redirect itself do not linger.
  EXPECT_EQ(Fetch({.url = server.url("/old")})->header("ETag"), "new");
  // With a header of the caller's own the redirect is handed back as it came, since following it
  // would carry the header to wherever Location points.
  EXPECT_EQ(Fetch({.url = server.url("/old"), .headers = {{"secret", "1"}}})->status(), 302);
}

TEST_F(HttpClientTest, AStalledAnswerShowsProgressAndTimesOutOnTheGivenClock) {
  server.Serve("/slow", {.body = std::string(1000, 'x'), .delivery = Delivery::StalledHalfway});
  const auto call = client.Send({.url = server.url("/slow"), .timeoutSeconds = 20}, owner);
  // The bytes come over a real socket, so the test waits for the first 500 of 1000. The stepped
  // clock stands still meanwhile and no timeout can strike.
  while (call->receivedBytes() < 500) {
    client.Wait(20);
    client.Poll();
  }
  EXPECT_FLOAT_EQ(call->progress(), 0.5f);

  // At 19.5 of 20 seconds the call is still open; the next half second reaches the limit exactly,
  // which is enough.
  clock.Advance(19.5);
  client.Poll();
  EXPECT_FALSE(call->isDone());
  clock.Advance(0.5);
  client.Poll();
  EXPECT_EQ(call->result(), HttpResult::TimedOut);
  EXPECT_FALSE(client.busy());
}

TEST_F(HttpClientTest, AnAbortCallsBackButAnEndedOwnerDoesNot) {
  // These answers never complete, so the calls can end only by being aborted.
  server.Serve("*", {.delivery = Delivery::Stalled});
  std::vector<HttpResult> heard;
  const auto hear = [&](const HttpCall& call) { heard.push_back(call.result()); };
  Lifetime shortLived;
  const auto orphan = client.Send({.url = server.url()}, shortLived, hear);
  client.Send({.url = server.url()}, owner, hear)->Abort();
  shortLived.End();
  Settle();

  EXPECT_THAT(heard, testing::ElementsAre(HttpResult::Aborted));
  // The orphan ends with the same result as the aborted call, but its callback is not run.
  EXPECT_EQ(orphan->result(), HttpResult::Aborted);
  EXPECT_FALSE(client.busy());
}

TEST_F(HttpClientTest, CallbacksComeInOrderAndMaySendEndOrThrow) {
  const LogCapture log;
  std::string order;
  Lifetime doomed;
  client.Send({.url = server.url()}, owner, [&](const HttpCall&) {
    // All three calls are ready in one Poll. This callback ends the owner of b, which is then
    // skipped although it was waiting its turn, and its exception is logged without keeping c from
    // running.
    order += 'a';
    doomed.End();
    client.Send({.url = "bad"}, owner, [&](const HttpCall&) { order += 'd'; });
    throw Error("oops");
  });
  client.Send({.url = server.url()}, doomed, [&](const HttpCall&) { order += 'b'; });
  client.Send({.url = "bad"}, owner, [&](const HttpCall&) { order += 'c'; });
  // Even a URL that cannot be sent to does not call back from inside Send.
  EXPECT_EQ(order, "");

  Settle();
  // The call sent from within a callback waits for the next Poll, so d is missing here.
  EXPECT_EQ(order, "ac");
  Settle();
  EXPECT_EQ(order, "acd");
  EXPECT_EQ(log.errors.size(), 1);
}

TEST(UrlTest, EncodesResolvesAndConfines) {
  // Bytes are encoded, not letters: é is two bytes in UTF-8 and gives %C3%A9. The slash is encoded
  // too, unlike in UrlBelow, which keeps it as a separator.
  EXPECT_EQ(PercentEncode("a b/é-_.~?"), "a%20b%2F%C3%A9-_.~%3F");
  EXPECT_EQ(ResolveUrl("http://h/a/b", "c?x=1"), "http://h/a/c?x=1");
  EXPECT_EQ(ResolveUrl("http://h/a/b", "/c"), "http://h/c");
  EXPECT_EQ(ResolveUrl("http://h/a/b", "file:///c"), std::nullopt);
  EXPECT_EQ(UrlBelow("http://h/a/", "b/c d?"), "http://h/a/b/c%20d%3F");
  // A path that climbs, starts at the root, names a host or is empty yields no URL.
  for (const char* path : {"../b", "/b", "http://other/b", ""}) EXPECT_EQ(UrlBelow("http://h/a", path), std::nullopt);
  EXPECT_TRUE(IsLoopbackUrl("http://127.0.0.1:80/x"));
  // The host is compared as a whole, so one that merely begins with the loopback address does not
  // pass.
  EXPECT_FALSE(IsLoopbackUrl("http://127.0.0.1.example.com/"));
}

}  // namespace
}  // namespace qf
