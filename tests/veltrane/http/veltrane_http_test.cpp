/*
 * Checks the HTTP layer through the SDK's endpoints, from the headers it sends to the error a
 * caller receives. A test sets canned answers by path, makes a call and lets `Settled` poll the
 * client until it is idle, then looks at the call or at the server's record of requests. Paths
 * with no answer of their own fall back to the fixture's "*", which also serves the client's
 * "/probe", so the back end can seem reachable while one endpoint fails.
 */
#include <gmock/gmock.h>

#include "veltrane/client_fixture.h"
#include "veltrane/http/store_endpoint.h"
#include "veltrane/resources/service.h"
#include "veltrane/resources/sync.h"

namespace qf::veltrane {
namespace {

using enum VeltraneErrorCode;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct HttpCore : ClientFixture {
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const RecordedRequest& request : server.requests()) paths.push_back(request.path);
    return paths;
  }
};

TEST_F(HttpCore, HeadersFollowTheLoginTheMatchAndTheOverride) {
  sdk.http().buildNumber = 77;
  Answer(R"({"m_apiMatch":{"Version":3},"M_PLAYER":{"playerid":"p1"}})");
  Settled(sdk.apiMatch().GetMatchByBuildNumber(owner, 77));
  const RecordedRequest first = lastRequest();
  EXPECT_EQ(first.header("Content-Type"), "application/json; charset=UTF-8");
  EXPECT_EQ(first.header("X-Device-Id"), device.id());
  EXPECT_EQ(first.header("X-Player-Id"), std::nullopt);
  EXPECT_EQ(first.header("version"), "latest");
  EXPECT_EQ(first.header("buildNumber"), "77");
  EXPECT_EQ(first.header("environment"), "live");
  EXPECT_EQ(first.header("platform"), "android");

  // The answer set above also holds a player, so this login makes "p1" the current one.
  Settled(sdk.player().LoginPlayer(owner, "English"));
  Answer("null");
  sdk.UseEnvironment(TypeAPIEnvironment::staging);
  EXPECT_TRUE(Settled(sdk.player().LoginPlayer(owner, "English")).succeeded());
  // The headers are built before the answer comes: this request still carries "v3", and its null
  // answer then clears the version.
  Settled(sdk.apiMatch().GetMatchByBuildNumber(owner, 77));
  EXPECT_EQ(lastRequest().header("X-Player-Id"), "p1") << "an answer without a player keeps the current one";
  EXPECT_EQ(lastRequest().header("version"), "v3");
  EXPECT_EQ(lastRequest().header("environment"), "staging");
  EXPECT_FALSE(sdk.apiMatch().apiVersion) << "an answer without a match clears it";

  // The override is read from the preferences for a request and wins even though no match is known
  // any more.
  preferences.SetInt("override_api_ver", 1);
  preferences.SetInt("api_ver", 7);
  Settled(sdk.time().GetTime(owner));
  EXPECT_EQ(lastRequest().header("version"), "v7");
}

// A row gives the answer, the expected code and message, and whether the body gets as far as the
// error. The cut-off and the oversized answers hold good JSON at their start, yet must be dropped
// whole and leave `rawBody` empty. The deep one nests 200,000 arrays, which has to end in an error
// and not in an exhausted stack.
TEST_F(HttpCore, EveryBadAnswerEndsInOneFailure) {
  const std::string refusal = R"({"data":{"Message":"not found"}})";
  const struct {
    const char* name;
    CannedAnswer answer;
    VeltraneErrorCode code;
    std::string message;
    bool arrives = true;
  } cases[] = {
      {"refused", {404, refusal}, VALIDATION_ERROR, "not found"},
      {"broken", {503, refusal}, CRITICAL_ERROR, "not found"},
      {"gateway page", {502, "<html>"}, CRITICAL_ERROR},
      {"not JSON", {200, "<html>"}, SERIALIZATION_ERROR},
      {"no envelope", {200, "{}"}, SERIALIZATION_ERROR},
      {"not an object", {200, "[1]"}, SERIALIZATION_ERROR},
      {"wrong form", {200, R"({"data":{"m_time":"soon"}})"}, SERIALIZATION_ERROR},
      {"deep", {200, R"({"data":)" + std::string(200'000, '[')}, SERIALIZATION_ERROR},
      {"cut off", {.body = R"({"data":{}}  )", .delivery = Delivery::CutOff}, SERIALIZATION_ERROR, "", false},
      {"huge",
       {200, R"({"data":{}})" + std::string(VeltraneHttp::kMaxAnswerBytes, ' ')},
       SERIALIZATION_ERROR,
       "",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the answer for this path alone, so the probe after a cut-off answer still succeeds
    // and the code is not LOCAL_INTERNET_ERROR.
    server.Serve("/api/time", c.answer);
    std::vector<VeltraneError> errors;
    Settled(sdk.time().GetTime(owner).OnSuccess([] { ADD_FAILURE(); }).OnFailure([&](const VeltraneError& error) {
      errors.push_back(error);
    }));
    // Exactly one, also where the request was sent twice.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].code, c.code);
    EXPECT_EQ(errors[0].message, c.message);
    EXPECT_EQ(errors[0].action, "Veltrane.Models.GetTime+Response");
    // Compared as a bool, so a mismatch does not print a body of megabytes.
    EXPECT_TRUE(errors[0].rawBody == (c.arrives ? c.answer.body : ""));
  }
}

TEST_F(HttpCore, OnlyAMissingAnswerIsTriedAgainAndOnlyOnce) {
  server.Serve("/api/health", {500});
  Settled(sdk.healthCheck().HealthCheck(owner));
  server.Serve("/api/time", {.body = "half of this", .delivery = Delivery::CutOff});
  Settled(sdk.time().GetTime(owner));
  // The 500 is an answer and is not repeated. The cut-off one is asked for twice, and then the
  // probe finds out whether the back end can be reached at all.
  EXPECT_THAT(Paths(), ElementsAre("/api/health", "/api/time", "/api/time", "/probe"));
  // The history counts calls, not attempts: two entries for four requests.
  EXPECT_EQ(sdk.http().GetRequestHistory().size(), 2U);

  server.Handle("/api/time", [this](const RecordedRequest&) {
    Answer("{}");
    // Four requests came before and the server records one before its handler runs, so the fifth
    // is the first attempt here. It is cut off, and the retry gets the whole answer.
    const bool first = server.requests().size() == 5;
    return CannedAnswer{.body = R"({"data":{}})", .delivery = first ? Delivery::CutOff : Delivery::Whole};
  });
  EXPECT_TRUE(Settled(sdk.time().GetTime(owner)).succeeded());
}

TEST_F(HttpCore, AnOfflineDeviceIsToldFromASilentBackEnd) {
  // Connections are refused for the call and the probe alike, which counts as being offline.
  VeltraneSDK cutOff(host, VeltraneSDKSettings::Below(TestServer::DeadUrl()));
  cutOff.UseEnvironment(TypeAPIEnvironment::live);
  EXPECT_EQ(Settled(cutOff.time().GetTime(owner)).error().code, LOCAL_INTERNET_ERROR);

  device.OverrideReachability(Reachability::NotReachable);
  server.Serve("/api/time", {.delivery = Delivery::Stalled});
  const auto call = sdk.time().GetTime(owner);
  // `Settled` would wait for a stalled answer, so the timeouts are stepped by hand. The call is
  // still open at the second pass because the first timeout led to a retry.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(call.isDone());
    clock.Advance(VeltraneHttp::kTimeoutSeconds + 0.1);
    http.Poll();
  }
  ASSERT_TRUE(call.failed());
  EXPECT_EQ(call.error().code, LOCAL_INTERNET_ERROR);
  EXPECT_EQ(call.error().message, "Request timeout!");
  // A device that reports no network needs no probe.
  EXPECT_THAT(Paths(), Not(Contains("/probe")));
}

TEST_F(HttpCore, ACallbackThatThrowsIsFollowedByAFailure) {
  std::vector<std::string> seen;
  const auto onFailure = [&](const VeltraneError& error) {
    seen.push_back(Format("{0} {1}", static_cast<int>(error.code), error.message));
    throw Error("again");
  };
  // The throw in the success callback is reported as code 0. The failure callback then throws too,
  // but is not called again.
  EXPECT_TRUE(Settled(sdk.time().GetTime(owner).OnSuccess([] { throw Error("oops"); }).OnFailure(onFailure)).failed());
  server.Serve("*", {400, R"({"data":{"Message":"no"}})"});
  Settled(sdk.time().GetTime(owner).OnFailure(onFailure));
  // The second call starts with a real failure, "3 no"; the throw during that one is followed by a
  // single "0 again".
  EXPECT_THAT(seen, ElementsAre("0 oops", "3 no", "0 again"));
}

TEST_F(HttpCore, ASaveOutlivesItsOwnerButItsCallbacksDoNot) {
  Answer(R"({"Player":{"PlayerId":"p2"}})");
  server.Serve("/api/time", {500});
  {
    // The lifetime ends before any answer has been handled: both callbacks must stay silent, while
    // the saved player still reaches the SDK.
    const Lifetime scene;
    sdk.sync().Save(scene, {}).OnSuccess([] { ADD_FAILURE(); });
    sdk.time().GetTime(scene).OnFailure([](const VeltraneError&) { ADD_FAILURE(); });
  }
  Settle();
  ASSERT_TRUE(sdk.player().player());
  EXPECT_EQ(sdk.player().player()->playerId, "p2");
}

TEST_F(HttpCore, TheHistoryIsBoundedAndReceiptsReachNeitherItNorTheLog) {
  // The date is a number, so the answer is refused with the receipt in its body, and neither the
  // error's log entry nor the history may show it.
  server.Serve("/api/purchases", {200, R"({"data":{"purchase":{"Payload":"RECEIPT","Date":7}}})"});
  EXPECT_TRUE(Settled(sdk.purchases().Save(owner, {.payload = "RECEIPT"})).failed());
  EXPECT_THAT(ToJson(sdk.http().GetRequestHistory()).Dump(),
              AllOf(HasSubstr(R"("Method":"Post")"), Not(HasSubstr("RECEIPT"))));
  EXPECT_THAT(log.errors, Each(Not(HasSubstr("RECEIPT"))));

  // With the purchase this makes one entry more than the limit, so the oldest, the purchase, has
  // to go. The calls are recorded without waiting for their answers.
  for (std::size_t i = 0; i < VeltraneHttp::kMaxHistory; ++i) sdk.time().GetTime(owner);
  const std::vector<RequestData> history = sdk.http().GetRequestHistory();
  EXPECT_EQ(history.size(), VeltraneHttp::kMaxHistory);
  EXPECT_EQ(history.front().url, server.url("/api/time"));
}

TEST_F(HttpCore, ADebugUploadSucceedsOnlyWithAGoodAnswer) {
  const auto upload = [&](CannedAnswer answer) {
    server.Serve("/store", std::move(answer));
    return Settled(sdk.debugUpload().Send(owner, {"app", "d", "text"}));
  };
  EXPECT_EQ(upload({200, R"({"url":"there"})"}).response().url, "there");
  EXPECT_EQ(lastRequest().method + lastRequest().body, R"(PUT{"App":"app","DeviceId":"d","Data":"text"})");
  EXPECT_EQ(lastRequest().header("X-Device-Id"), std::nullopt);
  EXPECT_EQ(upload({500, "{}"}).error().code, CRITICAL_ERROR);
  EXPECT_EQ(upload({200, "<html>"}).error().code, SERIALIZATION_ERROR);
  // The body is complete JSON, but the transfer was cut, so the upload cannot count as done.
  EXPECT_EQ(upload({.body = "{}  ", .delivery = Delivery::CutOff}).error().code, CONNECTION_ERROR);
}

TEST_F(HttpCore, FriendsScoresAreJoinedFromTwoRequests) {
  using enum SocialMediaPlatform;
  const auto ask = [&] {
    return Settled(sdk.attributes().GetAttributesBySocialMedias(
        owner, {{"a", FACEBOOK}, {"b", FACEBOOK}, {"c", FACEBOOK}}, {"n"}));
  };
  // Both requests get this same answer: the first uses the identifiers, the second the attributes.
  // "b" has no identifier and drops out; "c" stays, without attributes, and the order is that of
  // the identifiers.
  Answer(R"({"Identifiers":[{"Id":"c","Platform":1,"PlayerId":"pc"},{"Id":"a","Platform":1,"PlayerId":"pa"}],
             "Attributes":[{"PlayerId":"pa","Name":"n","Value":5}]})");
  const auto scores = ask().response();
  EXPECT_EQ(lastRequest().body, R"({"PlayerIds":["pc","pa"],"AttributeNames":["n"]})");
  ASSERT_EQ(scores.size(), 2U);
  EXPECT_TRUE(scores[0].attributes.empty());
  EXPECT_EQ(scores[1].socialId, "a");
  EXPECT_EQ(scores[1].attributes.at(0).value, 5);

  // Other paths still answer, so this shows that one failed half fails the whole call.
  server.Serve("/api/attributes/multiple", {500});
  EXPECT_EQ(ask().error().code, CRITICAL_ERROR);
}

}  // namespace
}  // namespace qf::veltrane
