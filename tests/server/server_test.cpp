/*
 * Runs the real game server in the test's own process and talks to it over HTTP, checking
 * refusals, ownership between devices, identities, content files, injected faults, purchases,
 * load, durability and timed events. Exchange sends one request and turns the result into a Reply;
 * the fixture's Ask adds the device that the request comes from, which is how the server tells
 * players apart. Time comes from a stepped clock that the test moves, so schedules and scores can
 * be checked to the millisecond. The event tests publish a schedule over the content folder and
 * build on the same fixture. One test starts the server as a program of its own, so that it can be
 * killed.
 */
#include "server/server.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/resource.h>

#include <fstream>
#include <map>
#include <ranges>
#include <set>
#include <thread>

#include "base/format.h"
#include "base/json.h"
#include "server/api/digest.h"
#include "server/api/leaderboards.h"
#include "server/api/players.h"
#include "support/loopback_socket.h"
#include "support/temp_folder.h"

namespace qf::server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

struct Reply {
  /// 0 when there was no answer.
  int status = 0;
  std::string body;
  std::string tag;

  // Parses the body anew at each call and gives the part inside the envelope, where answers and
  // refusals alike put their content.
  [[nodiscard]] Json data() const { return Json::Parse(body)["data"]; }
  [[nodiscard]] std::string message() const { return data()["Message"].AsString(); }
};

/// Speaks to a server by hand, as a careless or hostile client might.
Reply Exchange(const std::string& url, std::string_view line, std::string body, httplib::Headers headers) {
  httplib::Request request;
  // The line is split at its first space into method and path, so a test can send a method that no
  // client library offers.
  request.method = line.substr(0, line.find(' '));
  request.path = line.substr(line.find(' ') + 1);
  request.body = std::move(body);
  request.headers = std::move(headers);
  // A new client for each request keeps no connection or state between them. Without a result the
  // Reply stays at its defaults, with status 0.
  const auto result = httplib::Client(url).send(request);
  return result ? Reply{result->status, result->body, result->get_header_value("ETag")} : Reply{};
}

constexpr const char* kLogin = "PUT /api/players/loginplayer";
constexpr const char* kSync = "PUT /api/sync?forceSave=False";
constexpr const char* kOneRecord = R"({"Persistence": [{"Key": "a", "Value": "1"}]})";

// The members are built in the order they are declared: the server needs the folder and the clock,
// and player is found by logging in to that server. They go in the reverse order, so the folder is
// removed after the server has stopped.
class ServerTest : public testing::Test {
 protected:
  // Everything is asked as the device "phone" unless a test names another, and the fixture has
  // already logged that one in.
  Reply Ask(std::string_view line, std::string body = {}, const std::string& device = "phone") {
    return Exchange(server.url(), line, std::move(body), {{"X-Device-Id", device}});
  }

  // Writes a file as the game's pack would hold it. Publish on the server lays content over these
  // files instead.
  void Pack(const Path& path, std::string_view bytes) {
    WriteFileAtomically(folder / "content" / path, bytes, Flush::No);
  }

  TempFolder folder;
  SteppedClock clock;
  // Nothing is flushed to the disk here, since no test on this fixture needs the data to outlive
  // the process.
  Server server{{.dataFolder = folder / "data", .contentFolder = folder / "content", .flush = Flush::No}, clock};
  std::string player = Ask(kLogin).data()["m_player"]["PlayerId"].AsString();
};

TEST_F(ServerTest, ABadRequestIsRefusedInTheEnvelopeAndChangesNothing) {
  // Each case fails for one reason: broken or too deeply nested JSON, a wrong shape, one bad entry
  // beside a good one, a body over the limit, an unknown method or route, or a value out of range.
  // The switch is spelled False or True, so a lower-case true is refused too.
  const struct {
    const char* line;
    std::string body;
    int status;
  } cases[] = {
      {kSync, R"({"Persistence": [)", 400},
      {kSync, "[]", 400},
      {kSync, R"({"a":)" + std::string(100'000, '['), 400},
      {kSync, R"({"Persistence": {"Key": "a"}})", 400},
      {kSync, R"({"Persistence": [{"Key": "a"}, {"Key": "../b"}]})", 400},
      {kSync, R"({"Persistence": [{"Key": "a"}], "Attributes": [{"Value": 1}]})", 400},
      {kSync, std::string(17 << 20, ' '), 413},
      {"PUT /api/sync?forceSave=true", kOneRecord, 400},
      {"POST /api/sync", kOneRecord, 404},
      {"PUT /api/players/nickname", R"({"m_nickname": " "})", 400},
      {"POST /api/social-medias/connect", R"({"Id": "me", "Platform": 0})", 400},
      {"GET /api/apimatch/latest", "", 400},
      {"SING /api/time", "", 400},
  };
  // Taken before the cases and compared at the end. Some of the refused bodies hold a valid record
  // first, which must not have been kept.
  const Json before = Ask("GET /api/sync").data();
  for (const auto& [line, body, status] : cases) {
    const Reply reply = Ask(line, body);
    EXPECT_EQ(reply.status, status) << line << body.substr(0, 80);
    // A message can be read only if the refusal came in the usual envelope.
    EXPECT_NE(reply.message(), "");
  }

  // A body in chunks announces no length.
  const std::string padded = kOneRecord + std::string(17 << 20, ' ');
  const auto chunked = httplib::Client(server.url())
                           .Put(
                               "/api/sync", {{"X-Device-Id", "phone"}},
                               [&](std::size_t, httplib::DataSink& sink) {
                                 sink.write(padded.data(), padded.size());
                                 sink.done();
                                 return true;
                               },
                               "application/json");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);
  EXPECT_NE((Reply{.body = chunked->body}.message()), "");
  EXPECT_EQ(Ask("GET /api/sync").data(), before);
}

TEST_F(ServerTest, ANicknameIsAPlainNameOfBoundedLengthAndEachPlayerReportsItOnce) {
  const auto set = [&](std::string_view name) {
    const Reply reply = Ask("PUT /api/players/nickname", Json(Json::Object{{"m_nickname", name}}).Dump());
    // Gives the name as the server reports it back, or the refusal marked as one, so that a single
    // text tells both outcomes apart.
    return reply.status == 200 ? reply.data()["m_player"]["Nickname"].AsString() : "refused: " + reply.message();
  };
  // Blanks around the name are removed, those within it stay.
  EXPECT_EQ(set("  Mabel of the Marsh "), "Mabel of the Marsh");
  // Names in other scripts, with a digit alone or with format placeholders come back unchanged;
  // the placeholders are plain text to the server.
  for (const std::string name : {"Zoë {0} %s", "שלום", "مرحبا", "李小龙", "Ana\u2764\ufe0f", "\uff17", "Åsa-Märta"}) {
    EXPECT_EQ(set(name), name);
  }
  // 24 letters are the most that is accepted; the refusals below begin with an empty name and one
  // of 25.
  EXPECT_EQ(set(std::string(24, 'a')), std::string(24, 'a'));
  // What shows nothing, or may show anything, has no place in a name; nor has a name without a letter or a digit.
  for (const std::string& name : {std::string(""),
                                  std::string(25, 'a'),
                                  std::string("<b>Mabel</b>"),
                                  std::string("Ma\nbel"),
                                  std::string("Ma\u202ebel"),
                                  std::string("Ma\u200bbel"),
                                  std::string("\u00a0\u00a0\u00a0"),
                                  std::string("Ma\u00a0bel"),
                                  std::string("\u2003"),
                                  std::string("\u3000"),
                                  std::string("Ma\u00adbel"),
                                  std::string("\u3164\u3164\u3164"),
                                  std::string("\u115f\u1160"),
                                  std::string("\uffa0"),
                                  std::string("\u2800\u2800"),
                                  std::string("Ma\U000E0041bel"),
                                  std::string("\U000E0041\U000E007F"),
                                  std::string("Ma\ue000bel"),
                                  std::string("\U000F0000"),
                                  std::string("Ma\u0378bel"),
                                  std::string("Ma\U0002FFFDbel"),
                                  std::string("Ma\ufffebel"),
                                  std::string("Ma\ufdd0bel"),
                                  std::string("\u0301\u0301"),
                                  std::string("!!!"),
                                  std::string("\U0001F600")}) {
    EXPECT_THAT(set(name), testing::StartsWith("refused: ")) << name;
  }
  // The last accepted name is still there, so none of the refused ones replaced it.
  EXPECT_EQ(Ask(kLogin).data()["m_player"]["Nickname"], std::string(24, 'a'));

  const std::string other = Ask(kLogin, "", "tablet").data()["m_player"]["PlayerId"].AsString();
  // The path carries the text {playerId} in encoded form, as a template left unfilled; the player
  // reported is the one in the body. A refusal comes back as the negative status, so it cannot be
  // taken for a count.
  const auto report = [&](const std::string& reported, const std::string& device) {
    const Reply reply = Ask("PUT /api/players/%7BplayerId%7D/reportname",
                            Json(Json::Object{{"m_reportedPlayerId", reported}}).Dump(), device);
    return reply.status == 200 ? reply.data()["m_reportCount"].AsInteger() : -reply.status;
  };
  EXPECT_EQ(report(other, "phone"), 1);
  // The same reporter again leaves the count at 1. Reporting oneself gives 400 and an unknown
  // player 404.
  EXPECT_EQ(report(other, "phone"), 1);
  EXPECT_EQ(report(player, "tablet"), 1);
  EXPECT_EQ(report(player, "phone"), -400);
  EXPECT_EQ(report("nobody", "phone"), -404);
}

TEST_F(ServerTest, ADeviceReachesOnlyItsOwnPlayer) {
  // Gives the phone's player something that could be taken: a record, a snapshot and a social
  // identity.
  Ask(kSync, kOneRecord);
  const std::string snapshot = Ask("POST /api/snapshots").data()["m_snapshotKey"].AsString();
  Exchange(server.url(), "POST /api/social-medias/connect", R"({"Id": "me", "Platform": 1})",
           {{"X-Device-Id", "phone"}, {"X-Identity-Proof", "my key"}});
  // The device id is itself a piece of SQL. It must be handled as a plain id, one that has no
  // player until it logs in.
  const std::string thief = "' OR 1 = 1 --";

  // A player's id alone, without a device, is not enough to be let in.
  EXPECT_EQ(Exchange(server.url(), "GET /api/sync", "", {{"X-Player-Id", player}}).status, 401);
  EXPECT_EQ(Ask("GET /api/sync", "", thief).message(), "PLAYER_NOT_EXISTS");
  // From here on the other device has a player of its own, so the 403s below are about reaching
  // for someone else's, not about being unknown.
  Ask(kLogin, "", thief);
  for (const char* line : {"GET /api/sync", kSync, "DELETE /api/players", "DELETE /api/attributes/*"}) {
    EXPECT_EQ(Exchange(server.url(), line, "", {{"X-Device-Id", thief}, {"X-Player-Id", player}}).status, 403) << line;
  }
  EXPECT_EQ(Ask("PUT /api/devices/migrate", R"({"DeviceId": "phone", "SocialId": "me", "Platform": 1})", thief).status,
            403);
  // Another player's snapshot is not an error but simply is not loaded.
  EXPECT_EQ(Ask("PUT /api/snapshots", R"({"m_snapshotKey": )" + snapshot + "}", thief).data()["m_isLoaded"], false);
  Ask("DELETE /api/social-medias/disconnect", R"({"Id": "me", "Platform": 1})", thief);
  // The attribute names the phone's player as its owner. The server goes by the device that sent
  // it, so it must not turn up with that player.
  Ask(kSync, R"({"Attributes": [{"Name": "x", "Value": 1, "PlayerId": ")" + player + "\"}]}", thief);

  // Nothing arrived at the other device, nothing was written to the phone's player, and its
  // identity was not disconnected by the call above.
  EXPECT_THAT(server.SavedRecords(thief), IsEmpty());
  EXPECT_THAT(Ask("GET /api/sync").data()["Attributes"].AsArray(), IsEmpty());
  EXPECT_EQ(Ask("GET /api/social-medias/players").data()["Medias"].AsArray().size(), 1);
}

TEST_F(ServerTest, AnIdentityGoesOnlyWithItsProofAndItsRefusalNamesNoDevice) {
  const auto identity = [&](const char* line, const char* body, const std::string& device, const char* proof) {
    httplib::Headers headers{{"X-Device-Id", device}};
    // A null proof leaves the header out altogether, which is a different request from one with an
    // empty header.
    if (proof) headers.emplace("X-Identity-Proof", proof);
    return Exchange(server.url(), line, body, headers);
  };
  constexpr const char* kConnect = "POST /api/social-medias/connect";
  constexpr const char* kMe = R"({"Id": "me", "Platform": 4})";
  constexpr const char* kTakeMe = R"({"DeviceId": "tablet", "SocialId": "me", "Platform": 4, "OverrideAccount": true})";
  Ask(kSync, kOneRecord);
  // A first connection without proof is refused. The next one binds the identity to the proof it
  // brings, and repeating it with the same proof succeeds again.
  EXPECT_EQ(identity(kConnect, kMe, "phone", nullptr).status, 403);
  EXPECT_EQ(identity(kConnect, kMe, "phone", "my key").status, 200);
  EXPECT_EQ(identity(kConnect, kMe, "phone", "my key").status, 200);

  Ask(kLogin, "", "tablet");
  // No header, an empty proof and a wrong one are all refused alike, for connecting and for
  // migrating.
  for (const char* proof : {static_cast<const char*>(nullptr), "", "guessed"}) {
    EXPECT_EQ(identity(kConnect, kMe, "tablet", proof).status, 403);
    EXPECT_EQ(identity("PUT /api/devices/migrate", kTakeMe, "tablet", proof).status, 403);
  }
  // The right proof, but the identity already belongs to the phone's player. That is a conflict to
  // be settled by migrating, not a refusal of the proof.
  const Reply refusal = identity(kConnect, kMe, "tablet", "my key");
  EXPECT_EQ(refusal.status, 409);
  // The message is a JSON text within the JSON answer, so it has to be parsed a second time.
  const Json conflict = Json::Parse(refusal.message());
  EXPECT_EQ(conflict["ErrorCode"], Json(1005));
  EXPECT_EQ(conflict["Player"]["PlayerId"], Json(player));
  // The phone did save last, yet the conflict leaves the device empty; the search of the whole
  // body below confirms that its id appears nowhere.
  EXPECT_TRUE(conflict["Player"]["LastSaveDeviceId"].isNull());
  EXPECT_EQ(refusal.body.find("phone"), std::string::npos);
  // With the proof and the override, the tablet takes over the phone's player and so sees the same
  // records.
  EXPECT_EQ(identity("PUT /api/devices/migrate", kTakeMe, "tablet", "my key").status, 200);
  EXPECT_EQ(server.SavedRecords("tablet"), server.SavedRecords("phone"));
}

// A device's id is all that shows it to be that device: another's never leaves, and a device learns only whether it
// saved last itself.
TEST_F(ServerTest, NoAnswerCarriesAnotherDevicesId) {
  // Ids unusual enough that finding one in an answer cannot be chance.
  constexpr const char* kPhone = "phone-4c1d";
  constexpr const char* kTablet = "tablet-9e2a";
  const httplib::Headers proof{{"X-Identity-Proof", "my key"}};
  // The headers are taken by value, so each call adds its device to a copy and the shared proof
  // stays as it is.
  const auto with = [](httplib::Headers headers, const char* device) {
    headers.emplace("X-Device-Id", device);
    return headers;
  };
  Ask(kLogin, "", kPhone);
  Exchange(server.url(), "POST /api/social-medias/connect", R"({"Id": "mine", "Platform": 1})", with(proof, kPhone));
  // The device that saved last may be told its own id.
  EXPECT_EQ(Ask(kSync, kOneRecord, kPhone).data()["Player"]["LastSaveDeviceId"], Json(kPhone));
  Ask(kLogin, "", kTablet);
  // After this both devices share one player, which is what makes it possible for one to learn
  // about the other.
  ASSERT_EQ(Exchange(server.url(), "PUT /api/devices/migrate",
                     R"({"DeviceId": "tablet-9e2a", "SocialId": "mine", "Platform": 1, "OverrideAccount": true})",
                     with(proof, kTablet))
                .status,
            200);
  // Makes the phone the last to save, so each answer to the tablet below has another device to
  // keep quiet about.
  ASSERT_EQ(Ask("PUT /api/sync?forceSave=True", kOneRecord, kPhone).status, 200);

  // Each way by which a player's data comes back, with the member that holds it.
  const struct {
    const char* line;
    const char* body;
    const char* member;
  } answers[] = {
      {kLogin, "", "m_player"},
      {"PUT /api/players/updateplayer", R"({"m_language": "en"})", "m_player"},
      {"PUT /api/players/nickname", R"({"m_nickname": "Pip"})", "m_player"},
      {"GET /api/sync", "", "Player"},
  };
  for (const auto& [line, body, member] : answers) {
    const Reply reply = Ask(line, body, kTablet);
    EXPECT_EQ(reply.status, 200) << line;
    EXPECT_EQ(reply.body.find(kPhone), std::string::npos) << line;
    EXPECT_EQ(reply.data()[member]["LastSaveDeviceId"], Json(kAnotherDevice)) << line;
  }
  // A save without force is a conflict while another device saved last, and the conflict does not
  // name that device either.
  const Reply refused = Ask(kSync, kOneRecord, kTablet);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body.find(kPhone), std::string::npos);
  const Reply forced = Ask("PUT /api/sync?forceSave=True", kOneRecord, kTablet);
  EXPECT_EQ(forced.data()["Player"]["LastSaveDeviceId"], Json(kTablet));
  EXPECT_EQ(Ask(kLogin, "", kPhone).data()["m_player"]["LastSaveDeviceId"], Json(kAnotherDevice));
  EXPECT_EQ(Ask(kLogin, "", "tablet-9e2a").data()["m_player"]["LastSaveDeviceId"], Json(kTablet));
  // A player whose data was never saved has no last device at all, which differs from having
  // another's.
  EXPECT_TRUE(Ask(kLogin, "", "newcomer").data()["m_player"]["LastSaveDeviceId"].isNull());
}

// The social network's friends have their players from the start, so that no one can claim their identities first.
TEST_F(ServerTest, TheFriendsIdentitiesAreTheirsBeforeAnyoneLooksThemUp) {
  // The identity has an owner already, so a proof made up by someone else can neither connect it
  // nor migrate to it.
  const httplib::Headers anyProof{{"X-Device-Id", "phone"}, {"X-Identity-Proof", "anything"}};
  EXPECT_EQ(
      Exchange(server.url(), "POST /api/social-medias/connect", R"({"Id": "fen-friend-01", "Platform": 1})", anyProof)
          .status,
      403);
  EXPECT_EQ(Exchange(server.url(), "PUT /api/devices/migrate",
                     R"({"DeviceId": "phone", "SocialId": "fen-friend-01", "Platform": 1, "OverrideAccount": true})",
                     anyProof)
                .status,
            403);
  const Json::Array found =
      Ask("POST /api/social-medias", R"({"Identifiers": [{"Id": "fen-friend-01", "Platform": 1}]})")
          .data()["Identifiers"]
          .AsArray();
  ASSERT_EQ(found.size(), 1);
  // The lookup finds the friend's own player, and the two refused attempts have left the caller
  // without any identity.
  EXPECT_NE(found[0]["PlayerId"], Json(player));
  EXPECT_THAT(Ask("GET /api/social-medias/players").data()["Medias"].AsArray(), IsEmpty());
}

TEST_F(ServerTest, FriendsWhoPlayAreFoundByTheirIdentitiesWithTheirNumbersTheSameEachTime) {
  Ask(kSync, R"({"Attributes": [{"Name": "ev.7.currency_amount", "Value": 12}]})");
  Exchange(server.url(), "POST /api/social-medias/connect", R"({"Id": "mine", "Platform": 1})",
           {{"X-Device-Id", "phone"}, {"X-Identity-Proof", "my key"}});
  // Of the five asked for, two are not found: a number beyond the friends there are, and a friend
  // asked for on another platform. The three found come back in the order of the question.
  const Reply found = Ask("POST /api/social-medias", R"({"Identifiers": [{"Id": "fen-friend-02", "Platform": 1},
      {"Id": "fen-friend-40", "Platform": 1}, {"Id": "fen-friend-03", "Platform": 4}, {"Id": "mine", "Platform": 1},
      {"Id": "fen-friend-24", "Platform": 1}]})");
  const Json identities = found.data()["Identifiers"];
  std::vector<std::string> ids;
  for (const Json& identity : identities.AsArray()) ids.push_back(identity["Id"].AsString());
  EXPECT_THAT(ids, ElementsAre("fen-friend-02", "mine", "fen-friend-24"));
  EXPECT_EQ(identities.AsArray()[1]["PlayerId"], Json(player));

  const std::string friendPlayer = identities.AsArray()[0]["PlayerId"].AsString();
  const std::string ask = R"({"PlayerIds": [")" + friendPlayer + R"(", ")" + player +
                          R"(", "nobody"], "AttributeNames": ["ev.7.attributes_timestamp", "ev.7.currency_per_second",
      "ev.7.currency_amount", "ev.7.boost_milliseconds_remaining", "likes_amount"]})";
  const Json::Array attributes = Ask("POST /api/attributes/multiple", ask).data()["Attributes"].AsArray();
  // The friend has four of the five attributes asked for, and the caller only the amount synced
  // above; the unknown player adds nothing. The answer goes player by player, so the caller's
  // single value comes last.
  ASSERT_EQ(attributes.size(), 5);
  for (int index = 0; index < 4; ++index) EXPECT_EQ(attributes[index]["PlayerId"], Json(friendPlayer));
  EXPECT_GT(attributes[2]["Value"].AsDouble(), 0);
  EXPECT_EQ(attributes[4]["PlayerId"], Json(player));
  EXPECT_EQ(attributes[4]["Value"], Json(12.0));
  // Asking again gives equal numbers: the clock has not moved, and a friend's figures are not
  // drawn anew for each request.
  EXPECT_EQ(Ask("POST /api/attributes/multiple", ask).data()["Attributes"].AsArray(), attributes);
  // Only what a sync shares with friends can be read of another player.
  Ask(kSync, R"({"Attributes": [{"Name": "timed_trunk", "Value": 1}]})");
  // Neither an attribute that is not for sharing nor the bare beginning of a shared name brings
  // anything back, even for one's own player.
  const std::string secret = R"({"PlayerIds": [")" + player + R"("], "AttributeNames": ["timed_trunk", "ev.7"]})";
  EXPECT_THAT(Ask("POST /api/attributes/multiple", secret).data()["Attributes"].AsArray(), IsEmpty());

  // A device that never logged in has no player and may not search.
  EXPECT_EQ(
      Ask("POST /api/social-medias", R"({"Identifiers": [{"Id": "fen-friend-02", "Platform": 1}]})", "stranger").status,
      404);
  std::string many = R"({"PlayerIds": [)";
  // 6000 ids in one question are refused as too many, although each of them is well formed.
  for (int index = 0; index < 6000; ++index) many += index == 0 ? "\"x\"" : ", \"x\"";
  EXPECT_EQ(Ask("POST /api/attributes/multiple", many + R"(], "AttributeNames": ["a"]})").status, 400);
}

TEST(DigestTest, MatchesTheStandardsVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // At 56 bytes the message leaves no room for the padding in its first block of 64, so this
  // covers the step into a second one; the million letters below cover a long run of blocks.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1'000'000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST_F(ServerTest, TheContentNetworkTagsFilesByTheirBytes) {
  Pack("dev/1.0/localization.zip", "one");
  const Reply first = Ask("GET /cdn/dev/1.0/localization.zip");
  EXPECT_EQ(first.body, "one");
  // HTTP puts an entity tag in quotes, and the server sends it that way.
  EXPECT_THAT(first.tag, testing::MatchesRegex("\"[0-9a-f]+\""));

  // Published bytes take the place of the file without changing it. Once they are withdrawn, the
  // old bytes are served again and have the old tag, so the tag depends on the content alone.
  server.Publish("dev/1.0/localization.zip", "two");
  EXPECT_NE(Ask("HEAD /cdn/dev/1.0/localization.zip").tag, first.tag);
  server.Withdraw("dev/1.0/localization.zip");
  EXPECT_EQ(Ask("HEAD /cdn/dev/1.0/localization.zip").tag, first.tag);

  Pack("asset_bundles/main/ui.hd", "bundle");
  // One stored bundle is served under each platform's folder; the platform is part of the address
  // only.
  EXPECT_EQ(Ask("GET /cdn/Android/asset_bundles/main/ui.hd").body, "bundle");
  EXPECT_EQ(Ask("GET /cdn/IPhonePlayer/asset_bundles/main/ui.hd").body, "bundle");
  // The maintenance file answers 403 while there is none, unlike other absent files, which give
  // 404.
  EXPECT_EQ(Ask("HEAD /cdn/maintenance.json").status, 403);
}

TEST_F(ServerTest, TheContentNetworkGivesNothingElseAway) {
  // This file does exist in the content folder, so the 404 below comes from its place under
  // backend, not from its absence.
  Pack("backend/debuggers.json", "[]");
  // Lies just above the content folder, where the paths with two dots, plain or encoded, would
  // lead if they were followed.
  WriteFile(folder / "secret.csv", "secret");
  for (const std::string path :
       {"/cdn/localization_b.zip", "/cdn/backend", "/cdn/backend/debuggers.json", "/cdn/../server.db",
        "/cdn/%2e%2e/secret.csv", "/cdn//etc/passwd", "/spreadsheets/d/x/gviz/tq?sheet=../../secret"}) {
    EXPECT_EQ(Ask("GET " + path).status, 404) << path;
  }
}

TEST_F(ServerTest, AFaultStrikesItsRouteAsOftenAsItIsTold) {
  using enum Fault::Kind;
  // The last column tells whether the request took effect. LoseAnswer and Corrupt save the record
  // and spoil only the answer; the others stop it before anything is saved.
  const struct {
    Fault::Kind kind;
    int status;
    bool carriedOut;
  } cases[] = {{Fail, 500, false}, {Refuse, 400, false}, {Drop, 0, false}, {LoseAnswer, 0, true}, {Corrupt, 200, true}};
  for (const auto& [kind, status, carriedOut] : cases) {
    server.Inject({.route = "PUT /api/sync", .kind = kind, .times = 1});
    // The fault is for PUT only, so a GET on the same path passes and does not use it up.
    EXPECT_EQ(Ask("GET /api/sync").status, 200);
    const Reply reply = Ask(kSync, kOneRecord);
    EXPECT_EQ(reply.status, status);
    // The refusals are proper JSON. A dropped connection leaves an empty body, and a corrupted
    // answer has status 200 but cannot be parsed.
    EXPECT_EQ(Json::TryParse(reply.body).has_value(), status >= 400);
    EXPECT_EQ(server.SavedRecords("phone").contains("a"), carriedOut);
    // Removes the record so that the next case starts without it, and shows that the fault, told
    // to strike once, is spent.
    EXPECT_EQ(Ask(kSync, R"({"Persistence": [{"Key": "a", "Deleted": true}]})").status, 200);
  }

  // Empties the log, so that the entry found at the end comes from the requests below.
  std::ignore = server.TakeRequestLog();
  server.Inject({.route = "/api/time", .kind = Stall});
  httplib::Client impatient(server.url());
  // The stalled answer never comes in time, so the client gives up after 20 milliseconds instead
  // of holding up the test.
  impatient.set_read_timeout(std::chrono::milliseconds(20));
  EXPECT_FALSE(impatient.Get("/api/time"));
  server.ClearFaults();
  EXPECT_EQ(Ask("GET /api/time").status, 200);
  EXPECT_THAT(server.TakeRequestLog(), testing::Contains("GET /api/time"));
}

/// A receipt laid out as the Android store's, the purchase being a JSON text inside a JSON text.
std::string StoreReceipt(std::string_view orderId, int state = 0) {
  // The purchase is dumped into a text, that text is put in the payload, and the payload is dumped
  // again into the receipt, so a reader has to parse three times. The state 0 is a completed
  // purchase.
  const Json purchase = Json::Object{{"orderId", orderId}, {"productId", "pearls_pack"}, {"purchaseState", state}};
  const Json payload = Json::Object{{"json", purchase.Dump()}};
  return Json(Json::Object{{"Store", "GooglePlay"}, {"TransactionID", "t"}, {"Payload", payload.Dump()}}).Dump();
}

// Only the receipt, the order and the platform vary; the rest agrees with the product in
// StoreReceipt, so a refusal is down to what the test changed.
std::string SavePurchaseBody(std::string_view receipt, std::string_view orderId,
                             std::string_view platform = "android") {
  return Json(Json::Object{{"m_amount", 100},
                           {"m_payload", receipt},
                           {"m_itemId", "hard_currency"},
                           {"m_sku", "pearls_pack"},
                           {"m_value", 4.99},
                           {"m_orderId", orderId},
                           {"m_platform", platform},
                           {"m_currency", "USD"},
                           {"m_type", 0}})
      .Dump();
}

TEST_F(ServerTest, AReceiptIsRecordedOnceAndItsPlayerMaySendItAgain) {
  constexpr const char* kSave = "POST /api/purchases";
  const std::string receipt = StoreReceipt("GPA.1");
  const Reply first = Ask(kSave, SavePurchaseBody(receipt, "GPA.1"));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.data()["m_purchase"]["Value"], Json(4.99));
  // A purchase recorded a second time would carry the later time, so equal answers show that the
  // first record was returned.
  clock.Advance(60);
  // An answer that was lost: the same purchase again, not a second one.
  EXPECT_EQ(Ask(kSave, SavePurchaseBody(receipt, "GPA.1")).data(), first.data());

  Ask(kLogin, "", "tablet");
  // The space appended in the second case makes the receipt's bytes differ while its order stays
  // the same, so duplicates are known by the order. The rest disagree about order, state or
  // platform, or cannot be parsed at either level.
  const struct {
    std::string body;
    std::string device;
    int status;
    const char* message;
  } refused[] = {
      {SavePurchaseBody(receipt, "GPA.1"), "tablet", 409, "Payload duplicated"},
      {SavePurchaseBody(StoreReceipt("GPA.1", 0) + " ", "GPA.1"), "phone", 409, "Payload duplicated"},
      {SavePurchaseBody(StoreReceipt("GPA.2"), "GPA.3"), "phone", 400, "Receipt is for another order"},
      {SavePurchaseBody(StoreReceipt("GPA.2", 2), "GPA.2"), "phone", 400, "Receipt is not of a completed purchase"},
      {SavePurchaseBody(StoreReceipt("GPA.2"), "GPA.2", "iphone"), "phone", 400,
       "Receipt is not of this platform's store"},
      {SavePurchaseBody("{\"Store\": \"GooglePlay\", \"Payload\": \"[\"}", "GPA.2"), "phone", 400,
       "Receipt unreadable"},
      {SavePurchaseBody("receipt", "GPA.2"), "phone", 400, "Receipt unreadable"},
  };
  for (const auto& [body, device, status, message] : refused) {
    const Reply reply = Ask(kSave, body, device);
    EXPECT_EQ(reply.status, status) << body;
    EXPECT_EQ(reply.message(), message) << body;
  }
  // The refused attempts used this order's id several times. That a proper receipt for it is still
  // accepted shows that they recorded nothing.
  EXPECT_EQ(Ask(kSave, SavePurchaseBody(StoreReceipt("GPA.2"), "GPA.2")).status, 200);
}

/// The threads of this process.
int ThreadCount() {
  // The kernel gives the number on the line starting with "Threads:"; stoi skips the blanks before
  // it. Without such a line the count is 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  }
  return 0;
}

// Connections that send nothing, or a byte a second, are cut to make room: all the while a new client is answered at
// once, and the threads stay few. Both ends of every connection are in this process, within its limit of files.
TEST_F(ServerTest, AnswersANewClientUnderAThousandIdleAndTwoHundredSlowConnections) {
  rlimit files{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  // Each connection takes two files here, one for either end, and 256 are kept for other uses.
  // With a limit of 1024 that makes (1024 - 256) / 2 = 384 connections, 320 idle and 64 slow. The
  // cap of 1 << 16 keeps an unlimited setting from overflowing the int.
  const auto room = static_cast<int>((std::min<rlim_t>(files.rlim_cur, 1 << 16) - 256) / 2);
  const int idleCount = std::min(1000, room * 5 / 6);
  const int slowCount = std::min(200, room / 6);
  // Counted before the load, so that the threads of the test and of the server at rest can be
  // subtracted.
  const int threadsBefore = ThreadCount();

  std::vector<LoopbackSocket> idle;
  std::vector<LoopbackSocket> slow;
  for (int i = 0; i < idleCount; ++i) idle.emplace_back(server.url());
  for (int i = 0; i < slowCount; ++i) {
    slow.emplace_back(server.url());
    // The header line is left open, so the server has to go on waiting for the rest of the
    // request.
    slow.back().Send("PUT /api/sync HTTP/1.1\r\nX-Device-Id: phone\r\nX-Slow: ");
  }
  EXPECT_TRUE(std::ranges::all_of(idle, &LoopbackSocket::connected));

  httplib::Client client(server.url());
  // One second for each step is what "at once" means in this test; a client left in the queue
  // would time out.
  client.set_connection_timeout(std::chrono::seconds(1));
  client.set_read_timeout(std::chrono::seconds(1));
  client.set_write_timeout(std::chrono::seconds(1));
  int mostThreads = 0;
  for (int second = 0; second < 4; ++second) {
    // One more byte each round keeps these connections from falling silent. Some may have been cut
    // by then, so the result of the send is not looked at.
    for (LoopbackSocket& sender : slow) sender.Send("x");
    const auto answer = client.Get("/api/time", {{"X-Device-Id", "phone"}});
    ASSERT_TRUE(answer) << "unanswered after " << second << " s";
    EXPECT_EQ(answer->status, 200);
    // Sampled right after each answer, since the highest count matters and not the one at the end.
    mostThreads = std::max(mostThreads, ThreadCount());
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  // Each connection served holds a thread, and those just cut are leaving.
  EXPECT_LT(mostThreads - threadsBefore, 300);
  // Closes this side of the connections; the server must still answer after so many have gone at
  // the same time.
  idle.clear();
  slow.clear();
  EXPECT_EQ(Ask("GET /api/time").status, 200);
}

TEST_F(ServerTest, APortIsNotShared) {
  const int port = std::stoi(server.url().substr(server.url().rfind(':') + 1));
  // The data folder is a different one, so the port already in use is the only thing that can make
  // the second server fail.
  EXPECT_THROW(Server({.dataFolder = folder / "other", .port = port, .flush = Flush::No}, clock), Error);
}

TEST(ServerProgramTest, WhatItAcknowledgedSurvivesAKill) {
  const TempFolder folder;
  // The shell prints its process id and then becomes the server by exec, which keeps the id. The
  // kill below therefore hits the server itself and not a shell around it.
  const std::string command =
      Format("echo $$; exec '{0}' --data-dir '{1}'", QUILLFENS_SERVER_PROGRAM, folder.path().string());
  const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
  int process = 0;
  char url[64] = {};
  // The first line is the id from the shell, the second the address the server prints when it is
  // ready, so reading both also waits for the start.
  ASSERT_EQ(std::fscanf(output.get(), "%d %63s", &process, url), 2);
  Exchange(url, kLogin, "", {{"X-Device-Id", "phone"}});
  // The answer is the acknowledgement: from here on the record has to survive, and the kill gives
  // the program no chance to save anything on its way out.
  EXPECT_EQ(Exchange(url, kSync, kOneRecord, {{"X-Device-Id", "phone"}}).status, 200);
  ::kill(process, SIGKILL);

  const SteppedClock clock;
  // A new server on the same folder reads what the killed one left behind.
  EXPECT_THAT(Server({.dataFolder = folder.path()}, clock).SavedRecords("phone"), ElementsAre(Pair("a", "1")));
}

class EventServerTest : public ServerTest {
 protected:
  static constexpr Millis kHour = 3'600'000;

  EventServerTest() {
    // The base fixture has logged the phone in already; from here time stands at kNow. Event 7
    // starts exactly then and runs 2.5 hours, 100 began 30 days ago and repeats weekly for 72
    // hours each, and 50 began an hour ago but is marked deleted.
    clock.SetUtcNow(kNow);
    server.Publish("backend/events.json",
                   Format(R"([
      {"Id": 7, "Content": "event_c01", "StartDate": "{0}", "Duration": 2.5,
       "Leaderboards": [{"Name": "town", "Capacity": 2, "AttributeNames": ["currency_amount", "currency_per_second"]}]},
      {"Id": 100, "Content": "event_mi01", "StartDate": "{1}", "Duration": 72, "RepeatEveryHours": 168},
      {"Id": 50, "Content": "event_c02", "StartDate": "{2}", "Duration": 5, "Deleted": true}
    ])",
                          ToIso8601(kNow), ToIso8601(kNow - kHour * 24 * 30), ToIso8601(kNow - kHour)));
  }

  // Reduces each edition to its id and start, in the order the server gives them, as that order is
  // part of what is checked.
  [[nodiscard]] std::vector<std::pair<int, std::string>> Listed() {
    std::vector<std::pair<int, std::string>> listed;
    const Json events = Ask("GET /api/events/static-range").data()["m_events"];
    for (const Json& event : events.AsArray()) {
      listed.emplace_back(event["Id"].AsInteger(), event["StartDate"].AsString());
    }
    return listed;
  }

  // The edition goes into both the path and the body. The device must have logged in before.
  Reply Join(int edition, const std::string& device = "phone") {
    return Ask(Format("PUT /api/eventplayers/{0}/players", edition), Format(R"({"EventId": {0}})", edition), device);
  }

  static constexpr Millis kNow = 1'767'225'600'000;
};

// A repeating entry lists the repeats that reach into the week behind and the week ahead, and no others.
TEST_F(EventServerTest, TheStaticRangeListsTheEditionsItCoversByStart) {
  // Days are counted from the first start, 30 days back, and repeat n has the id 100 + n. Repeat 3
  // starts on day 21, nine days ago, and ends six days ago, so it reaches into the past week.
  // Repeat 2 ended 13 days ago and repeat 6 starts in 12 days, so both stay out.
  const auto start = [](int days) { return ToIso8601(kNow + kHour * 24 * (days - 30)); };
  EXPECT_THAT(Listed(), ElementsAre(Pair(103, start(21)), Pair(104, start(28)), Pair(50, ToIso8601(kNow - kHour)),
                                    Pair(7, ToIso8601(kNow)), Pair(105, start(35))));

  const Json listed = Ask("GET /api/events/static-range").data()["m_events"];
  // A deleted entry is still listed, with its mark, so that clients can learn of it.
  EXPECT_TRUE(listed.AsArray().at(2)["Deleted"].AsBool());
  const Json& event = listed.AsArray().at(3);
  EXPECT_EQ(event["Content"].AsString(), "event_c01");
  EXPECT_EQ(event["Duration"].AsDouble(), 2.5);
  const Json& board = event["LeaderboardDefinitionsArray"].AsArray().at(0);
  EXPECT_EQ(board["Name"].AsString(), "town");
  EXPECT_EQ(board["EventId"].AsInteger(), 7);
  // The schedule gives short names; the server puts the content and the edition in front, which
  // keeps the numbers of different editions apart.
  EXPECT_EQ(board["AttributeNames"],
            Json(Json::Array{"event_c01.7.currency_amount", "event_c01.7.currency_per_second"}));

  server.Withdraw("backend/events.json");
  EXPECT_THAT(Listed(), IsEmpty());
}

// An edition is waiting at its very start and over at its very end.
TEST_F(EventServerTest, APlayerJoinsOnlyARunningEditionOnceAndBoardsFillToTheirCapacity) {
  EXPECT_EQ(Join(7).status, 404);
  // A single millisecond past the start is enough for the edition to be running.
  clock.Advance(0.001);
  const Reply first = Join(7);
  ASSERT_EQ(first.status, 200);
  // The key is made of the edition, the board's name and a running number for boards that fill up.
  EXPECT_EQ(first.data()["LeaderboardKeys"], Json(Json::Array{"7-town-0"}));
  EXPECT_EQ(Ask(kLogin).data()["m_player"]["LastEventId"].AsInteger(), 7);

  const Reply again = Join(7);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.message(), "Player has already joined the event.");

  // The capacity is 2: the phone and the second device fill board 0, so the third opens board 1.
  for (const auto& [device, key] : {std::pair{"second", "7-town-0"}, {"third", "7-town-1"}}) {
    Ask(kLogin, {}, device);
    EXPECT_EQ(Join(7, device).data()["LeaderboardKeys"], Json(Json::Array{key})) << device;
  }
  // Repeat 104 is running but has no leaderboard, so joining succeeds with no keys. Those after it
  // are over, unknown and deleted, and all give 404.
  EXPECT_EQ(Join(104).data()["LeaderboardKeys"], Json(Json::Array{}));
  EXPECT_EQ(Join(103).status, 404);
  EXPECT_EQ(Join(6).status, 404);
  EXPECT_EQ(Join(50).status, 404);

  // Five half hours are the whole duration, so this is the exact end. A device that has not joined
  // yet is used, so the refusal cannot be the one for joining twice.
  clock.SetUtcNow(kNow + 5 * kHour / 2);
  Ask(kLogin, {}, "late");
  EXPECT_EQ(Join(7, "late").status, 404);
}

// One board under one key: reading it and joining it give the same, and it holds those who are put in it, the caller
// first, filled with rivals to its capacity.
TEST_F(EventServerTest, TheBoardThatIsReadIsTheBoardThatWasJoined) {
  clock.Advance(0.001);
  const auto read = [this](const std::string& device) {
    const Json::Array boards =
        Ask("GET /api/events/7/leaderboards", R"({"EventId": 7})", device).data()["Leaderboards"].AsArray();
    EXPECT_EQ(boards.size(), 1) << device;
    // Without a board an empty value is returned, so the test reports its failures instead of
    // reading past the end.
    return boards.empty() ? Json() : boards[0];
  };
  // Besides collecting the ids in order, checks that each score belongs to the board it was found
  // on.
  const auto players = [](const Json& board) {
    std::vector<std::string> ids;
    for (const Json& score : board["Scores"].AsArray()) {
      EXPECT_EQ(score["LeaderboardKey"], board["Key"]);
      ids.push_back(score["PlayerId"].AsString());
    }
    return ids;
  };
  ASSERT_EQ(Join(7).data()["LeaderboardKeys"], Json(Json::Array{"7-town-0"}));
  // The second number belongs to edition 8 and must not appear on the board of edition 7.
  Ask(kSync, R"({"Attributes": [{"Name": "event_c01.7.currency_amount", "Value": 12},
      {"Name": "event_c01.8.currency_amount", "Value": 99}]})");
  const Json mine = read("phone");
  EXPECT_EQ(mine["Key"], Json("7-town-0"));
  EXPECT_EQ(mine["Name"], Json("town"));
  EXPECT_EQ(mine["LeaderboardDefinitionId"], Json(700));
  // With a capacity of 2, the one place that no player has taken goes to a rival whose id is built
  // from the board's key.
  EXPECT_THAT(players(mine), ElementsAre(player, testing::StartsWith("rival-7-town-0-")));
  EXPECT_EQ(mine["Scores"].AsArray().at(0)["Attributes"], Json(Json::Object{{"event_c01.7.currency_amount", 12.0}}));
  // Reading is repeatable: the rival is not made up anew each time.
  EXPECT_EQ(read("phone"), mine);

  // A player who reads first is put on the board there and then, and joining gives that board's key.
  const std::string second = Ask(kLogin, {}, "second").data()["m_player"]["PlayerId"].AsString();
  EXPECT_EQ(read("second")["Key"], Json("7-town-0"));
  EXPECT_EQ(Join(7, "second").data()["LeaderboardKeys"], Json(Json::Array{"7-town-0"}));
  // The second player takes the rival's place. Both see the same two entries, each with themselves
  // first.
  EXPECT_THAT(players(read("phone")), ElementsAre(player, second));
  EXPECT_THAT(players(read("second")), ElementsAre(second, player));

  const std::string third = Ask(kLogin, {}, "third").data()["m_player"]["PlayerId"].AsString();
  EXPECT_EQ(Join(7, "third").data()["LeaderboardKeys"], Json(Json::Array{"7-town-1"}));
  EXPECT_EQ(read("third")["Key"], Json("7-town-1"));
  EXPECT_THAT(players(read("third")), ElementsAre(third, testing::StartsWith("rival-7-town-1-")));

  // An edition without a leaderboard, or that the schedule does not list, has no board.
  for (const int edition : {104, 6}) {
    EXPECT_THAT(Ask(Format("GET /api/events/{0}/leaderboards", edition)).data()["Leaderboards"].AsArray(), IsEmpty());
  }
  // An edition that is not a number is a bad request, while a device without a player is not
  // found.
  EXPECT_EQ(Ask("GET /api/events/x/leaderboards").status, 400);
  EXPECT_EQ(Ask("GET /api/events/7/leaderboards", "", "stranger").status, 404);
}

// A board is full of rivals before anyone has synced a number of it: a player who opens it at once sees the rivals
// under the names of the scheduled content, and their numbers do not move with the player's own.
TEST_F(EventServerTest, ABoardHasItsRivalsBeforeAnySync) {
  // Replaces the fixture's schedule as a whole. One board states a capacity of 40 and the other
  // none, and both are expected to hold kLeaderboardSize scores.
  server.Publish("backend/events.json", Format(R"([
      {"Id": 7, "Content": "event_c01", "StartDate": "{0}", "Duration": 2.5, "Leaderboards": [{"Name": "town",
       "Capacity": 40, "AttributeNames": ["currency_amount"]}]},
      {"Id": 100, "Content": "event_mi01", "StartDate": "{1}", "Duration": 72, "RepeatEveryHours": 168,
       "Leaderboards": [{"Name": "crew", "AttributeNames": ["currency_amount"]}]}
    ])",
                                               ToIso8601(kNow), ToIso8601(kNow - kHour * 24 * 30)));
  const auto board = [this](int edition) {
    return Ask(Format("GET /api/events/{0}/leaderboards", edition), Format(R"({"EventId": {0}})", edition))
        .data()["Leaderboards"]
        .AsArray()
        .at(0)["Scores"]
        .AsArray();
  };
  for (const auto& [edition, content] : {std::pair{7, "event_c01"}, std::pair{104, "event_mi01"}}) {
    const Json::Array scores = board(edition);
    ASSERT_EQ(scores.size(), kLeaderboardSize) << edition;
    std::set<std::string> names;
    // Starts at 1 because the first score is the caller's own. The set drops duplicates, so its
    // size tells whether the names differ.
    for (std::size_t i = 1; i < scores.size(); ++i) names.insert(scores[i]["Nickname"].AsString());
    EXPECT_EQ(names.size(), scores.size() - 1) << "no two rivals share a name";
    for (const char* cast : {"Tobin", "Corwin", "Mirela", "Bramwell", "Hazel", "Puddock", "Sedge", "Marlow", "Ottilie",
                             "Dunstan", "Truffle", "Mabel", "Dabble", "Velvina", "Grimble", "Slink", "Rooke"}) {
      EXPECT_FALSE(names.contains(cast)) << "a rival is named " << cast << ", like one of the game's own";
    }
    EXPECT_EQ(scores[0]["PlayerId"], Json(player));
    // A rival has a number above 0 under the edition's full attribute name although nobody has
    // synced one.
    EXPECT_GT(scores[1]["Attributes"][Format("{0}.{1}.currency_amount", content, edition)].AsDouble(), 0);
  }
  // The board is read before and after the player's own sync; all scores but the first must be
  // equal.
  const Json::Array before = board(7);
  Ask(kSync, R"({"Attributes": [{"Name": "event_c01.7.currency_amount", "Value": 40}]})");
  const Json::Array after = board(7);
  EXPECT_EQ(after[0]["Attributes"]["event_c01.7.currency_amount"], Json(40.0));
  EXPECT_EQ(Json(Json::Array(after.begin() + 1, after.end())), Json(Json::Array(before.begin() + 1, before.end())));

  // A rival's name can be reported like a player's, once by each player; only the rivals of one's own board.
  const auto report = [&](const std::string& reported) {
    const Reply reply =
        Ask("PUT /api/players/%7BplayerId%7D/reportname", Json(Json::Object{{"m_reportedPlayerId", reported}}).Dump());
    return reply.status == 200 ? reply.data()["m_reportCount"].AsInteger() : -reply.status;
  };
  const std::string rival = after[1]["PlayerId"].AsString();
  EXPECT_EQ(report(rival), 1);
  EXPECT_EQ(report(rival), 1);
  // Rivals are numbered at the end of their id, and a number equal to the board's size is past the
  // last of them. The ids after it name another board, a number that is not one, a number with a
  // leading zero and an id without the board's name.
  const std::string stranger = rival.substr(0, rival.rfind('-')) + "-" + std::to_string(kLeaderboardSize);
  for (const std::string& other : {stranger, std::string("rival-7-town-1-3"), std::string("rival-7-town-0-x"),
                                   std::string("rival-7-town-0-03"), std::string("rival-7-0-3")}) {
    EXPECT_EQ(report(other), -404) << other;
  }
}

// With a pace in its schedule, an edition's rivals earn from its start, each at its own share of the pace, so that
// the board is a race for as long as the edition runs.
TEST_F(EventServerTest, RivalsWithAPaceKeepUpFromTheEditionsStart) {
  server.Publish("backend/events.json", Format(R"([{"Id": 9, "Content": "event_c03", "StartDate": "{0}", "Duration": 8,
      "RivalsPerSecond": 100, "Leaderboards": [{"Name": "town", "Capacity": 30,
      "AttributeNames": ["attributes_timestamp", "currency_per_second", "currency_amount"]}]}])",
                                               ToIso8601(kNow)));
  // Leaves out the caller's own score, which comes first and has no pace.
  const auto rivals = [this] {
    Json::Array scores = Ask("GET /api/events/9/leaderboards", R"({"EventId": 9})")
                             .data()["Leaderboards"]
                             .AsArray()
                             .at(0)["Scores"]
                             .AsArray();
    scores.erase(scores.begin());
    return scores;
  };
  std::map<std::string, double> early;
  // Read twice, one hour and four hours after the start, to see the amounts grow.
  for (const Millis at : {kHour, 4 * kHour}) {
    clock.SetUtcNow(kNow + at);
    for (const Json& rival : rivals()) {
      const Json& numbers = rival["Attributes"];
      const double perSecond = numbers["event_c03.9.currency_per_second"].AsDouble();
      const double amount = numbers["event_c03.9.currency_amount"].AsDouble();
      const auto synced = static_cast<Millis>(numbers["event_c03.9.attributes_timestamp"].AsDouble());
      // Each rival earns between 0.35 and 1.6 times the pace of 100 per second.
      EXPECT_GE(perSecond, 35);
      EXPECT_LE(perSecond, 160);
      EXPECT_GE(synced, kNow + at - kHour / 2);
      // The amount is what was earned up to the last sync, which is at most half an hour old. At
      // 100 per second, synced 50 minutes after the start, that is 3,000 seconds and so 300,000.
      EXPECT_NEAR(amount, perSecond * static_cast<double>(synced - kNow) / 1000, 1) << "earned since the start";
      const std::string id = rival["PlayerId"].AsString();
      // The first round stores each amount by the rival's id; the second compares with it, which
      // works because the ids stay the same between readings.
      if (at == kHour) early[id] = amount;
      if (at > kHour) EXPECT_GT(amount, early[id]) << "it keeps up";
    }
  }
}

TEST_F(EventServerTest, AnEventArchiveHasItsVariantsAndTheirTags) {
  Pack("dev/1.0/game_data/event_c01.zip", "plain");
  Pack("dev/1.0/game_data/event_c01_b.zip", "variant");
  const Reply plain = Ask("HEAD /cdn/dev/1.0/game_data/event_c01.zip");
  const Reply variant = Ask("HEAD /cdn/dev/1.0/game_data/event_c01_b.zip");
  EXPECT_EQ(plain.status, 200);
  // HEAD gives the tag without the bytes, and the GET below confirms that it is the same tag.
  EXPECT_TRUE(plain.body.empty());
  EXPECT_NE(plain.tag, variant.tag);
  EXPECT_EQ(Ask("GET /cdn/dev/1.0/game_data/event_c01_b.zip").tag, variant.tag);
  EXPECT_EQ(Ask("GET /cdn/dev/1.0/game_data/event_c01_b.zip").body, "variant");
  // A variant that was not packed is not replaced by the plain archive; the client has to be told
  // that there is none.
  EXPECT_EQ(Ask("HEAD /cdn/dev/1.0/game_data/event_c01_c.zip").status, 404);
  EXPECT_EQ(Ask("GET /cdn/dev/1.0/game_data/event_mi01.zip").status, 404);
}

}  // namespace
}  // namespace qf::server
