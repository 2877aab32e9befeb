/*
 * Runs the client SDK against a real server object, with requests passing through HttpClient.
 * Phone bundles what one installation needs and logs in when it is built; a second Phone on the
 * same server plays the second device. A controller call only starts a request: Succeed or Refused
 * then drives it to its end and returns the response or the refusal's message. The server and the
 * phones share one clock that the test moves by hand, so dates and lifetimes can be compared
 * exactly.
 */
#include <gmock/gmock.h>

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/net/http_client.h"
#include "server/server.h"
#include "support/temp_folder.h"
#include "veltrane/http/store_endpoint.h"
#include "veltrane/resources/language_filter.h"
#include "veltrane/resources/service.h"
#include "veltrane/resources/social_medias.h"
#include "veltrane/resources/sync.h"
#include "veltrane/sdk.h"

namespace qf::veltrane {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

constexpr auto kNetwork = SocialMediaPlatform::GOOGLE_PLAY_GAMES;

/// One installation of the game, logged in.
class Phone {
 public:
  // The environment is set before Login, which already sends a request. A login that fails throws,
  // so a Phone that exists has a player.
  Phone(const server::Server& server, const Clock& clock)
      : http(clock), sdk({http, device, preferences, clock}, VeltraneSDKSettings::Below(server.url())) {
    sdk.UseEnvironment(TypeAPIEnvironment::live);
    Login();
  }

  // Waits until no request is outstanding, not just one, so a test may start several calls and
  // settle them together.
  void Settle() {
    while (http.busy()) {
      http.Wait(kMinute);
      http.Poll();
    }
  }

  template <class Response>
  Response Succeed(const Call<Response>& call) {
    Settle();
    // Throws instead of recording a failure, since the lines after it need the response.
    if (call.failed()) throw Error(call.error().action + " failed: " + call.error().message);
    return call.response();
  }

  /// The server's message.
  template <class Response>
  std::string Refused(const Call<Response>& call) {
    Settle();
    if (!call.failed()) throw Error("The request was not refused");
    // The code separates an answer by which the server refuses from a failure on the way, such as
    // a lost connection.
    EXPECT_EQ(call.error().code, VeltraneErrorCode::VALIDATION_ERROR);
    return call.error().message;
  }

  Player Login() { return Succeed(sdk.player().LoginPlayer(owner, "English")).player.value(); }
  // Gives the player the SDK holds, without asking the server. After a change on the server's
  // side, Login fetches the current one.
  [[nodiscard]] Player player() { return sdk.player().player().value(); }

  // Returns the call unsettled, so the test decides whether it must succeed or be refused. The
  // stage travels as an attribute next to the items, which lets a test tell saves apart by a
  // number.
  auto Save(std::vector<PersistenceItem> items, double stage = 1) {
    const std::vector<AttributeItem> attributes{{device.id(), "current_stage", stage}};
    return sdk.sync().Save(owner, {player(), std::move(items), attributes});
  }
  auto Read() { return Succeed(sdk.sync().Get(owner)); }
  auto Connect() { return sdk.socialMedias().Connect(owner, "me", kNetwork, proof); }
  auto Migrate(bool takeCloudSave) {
    return sdk.devices().MigrateDevice(owner, device.id(), "me", kNetwork, takeCloudSave, proof);
  }
  bool HasCooldown(const std::string& name) {
    return Succeed(sdk.playerAttribute().HasPlayerAttribute(owner, name)).hasTimedAttribute;
  }

  // The order of these members matters. The folder must exist before the device and the
  // preferences that use its path, and all of them before the SDK. The owner comes after the SDK
  // and is therefore destroyed before it.
  TempFolder folder;
  Device device{{.dataFolder = folder.path(), .headless = true}};
  Preferences preferences{folder / "preferences.json"};
  HttpClient http;
  VeltraneSDK sdk;
  Lifetime owner;
  /// What the platform's sign-in gave for the identity "me".
  std::string proof = "my key";
};

class ClientWithServerTest : public testing::Test {
 protected:
  // Looks into the server directly. Unlike Phone::Read it sends no request, so it doesn't count as
  // this device having read its save.
  [[nodiscard]] auto cloudSave() const { return server.SavedRecords(phone.device.id()); }

  TempFolder folder;
  SteppedClock clock;
  // Has to stand before the phone, whose constructor logs in to it.
  server::Server server{{.dataFolder = folder.path(), .contentFolder = folder / "none", .flush = Flush::No}, clock};
  Phone phone{server, clock};
  VeltraneSDK& sdk = phone.sdk;
  const Lifetime& owner = phone.owner;
};

TEST_F(ClientWithServerTest, AFirstStartFindsANewPlayerAndNoSave) {
  const ApiMatch match = phone.Succeed(sdk.apiMatch().GetMatchByBuildNumber(owner, 7)).apiMatch.value();
  EXPECT_EQ(match.contentEnvironment, "dev/1.0");
  EXPECT_FALSE(match.updateRequired);
  EXPECT_EQ(phone.Succeed(sdk.time().GetTime(owner)).time.millis(), clock.UtcNow());
  EXPECT_EQ(phone.player().creationDate.millis(), clock.UtcNow());
  EXPECT_TRUE(phone.player().lastSaveGame.isMin());
  // The answer is -1 for a player who is not listed as a debugger.
  EXPECT_EQ(phone.Succeed(sdk.player().PlayerDebuggerTTL(owner)).playerDebuggerTtl, -1);
  EXPECT_THAT(phone.Succeed(sdk.events().GetStaticRangeEvents(owner)).events, IsEmpty());

  const auto save = phone.Read();
  EXPECT_THAT(save.persistences, IsEmpty());
  EXPECT_THAT(save.attributesConfigs, ElementsAre(Field(&AttributeConfig::name, "current_stage"),
                                                  Field(&AttributeConfig::name, "hard_currency"),
                                                  Field(&AttributeConfig::name, "main_game_soft_currency")));

  // Published files show in the very next answers, without a restart.
  server.Publish("backend/api_match.json", R"({"UpdateRequired": true})");
  server.Publish("backend/debuggers.json", "[\"" + phone.player().playerId + "\"]");
  EXPECT_TRUE(phone.Succeed(sdk.apiMatch().GetMatchByBuildNumber(owner, 7)).apiMatch->updateRequired);
  EXPECT_NE(phone.Succeed(sdk.player().PlayerDebuggerTTL(owner)).playerDebuggerTtl, -1);
}

TEST_F(ClientWithServerTest, SyncsMergeByKeyAndAreStamped) {
  // The second value holds quotes, a backslash and a letter outside ASCII, and must come back
  // unchanged.
  phone.Succeed(phone.Save({{"a", "1"}, {"b", R"({"é":"\n"})"}, {"c", "3"}}));
  phone.Succeed(sdk.player().UpdateNickname(owner, "Pip"));
  // Moves time on, so the stamp checked below can only come from the later requests.
  clock.Advance(90);
  phone.Succeed(phone.Save({{"a", "4"}}));
  phone.Succeed(sdk.playerPersistence().DeletePlayerPersistence(owner, {{"c"}}));

  const Player player = phone.Login();
  EXPECT_EQ(player.nickname, "Pip");
  EXPECT_EQ(player.lastSaveGame.millis(), clock.UtcNow());
  EXPECT_EQ(player.lastSaveDeviceId, phone.device.id());
  // "a" was replaced, "b" was kept although the second save didn't mention it, and "c" was
  // deleted.
  EXPECT_THAT(phone.Read().persistences,
              ElementsAre(Field(&PersistenceItem::value, "4"), Field(&PersistenceItem::value, R"({"é":"\n"})")));
}

TEST_F(ClientWithServerTest, AnEditedSaveMustBeReadAndAnInvalidCacheClearedBeforeTheNextSync) {
  server.EditSave(phone.device.id(), "a", "from support");
  server.InvalidateCache(phone.device.id());
  // Both marks are set, and the edited save is reported first. The login that follows shows the
  // marks but doesn't clear them.
  EXPECT_EQ(phone.Refused(phone.Save({{"a", "mine"}})), "IS_LOCAL_PERCISTENCE_OUTDATED");
  const Player atLogin = phone.Login();
  EXPECT_TRUE(atLogin.isLocalPersistenceOutdated && atLogin.deviceCacheInvalid);

  // Reading clears the first mark only, so the next sync is refused for the cache.
  phone.Read();
  EXPECT_EQ(phone.Refused(phone.Save({{"a", "mine"}})), "INVALID_LOCAL_DEVICE_CACHE");
  EXPECT_THAT(cloudSave(), ElementsAre(Pair("a", "from support")));

  // Passing the player with its flag still set is enough, because UpdatePlayer always sends the
  // flag as false.
  phone.Succeed(sdk.player().UpdatePlayer(owner, atLogin));
  phone.Succeed(phone.Save({{"a", "mine"}}));
}

TEST_F(ClientWithServerTest, ASecondDeviceTakesTheSaveOverAndTheFirstMustForceItsOwn) {
  phone.Succeed(phone.Save({{"a", "phone"}}, 5));
  phone.Succeed(phone.Connect());
  // Connecting an identity again to the player who already has it is accepted.
  phone.Succeed(phone.Connect());

  Phone tablet(server, clock);
  // This refusal's message is JSON that describes the save already tied to the identity, here with
  // stage 5.
  const auto taken = ConnectMediaDuplicatedSocialIdError::Parse(tablet.Refused(tablet.Connect()));
  EXPECT_EQ(taken.errorCode, ErrorCode::DUPLICATE_SOCIAL_ID);
  EXPECT_EQ(taken.player->playerId, phone.player().playerId);
  EXPECT_THAT(taken.attributes, ElementsAre(Field(&AttributeItem::value, 5)));

  // The first answer is lost, so the client sends the migration twice.
  server.Inject({.kind = server::Fault::Kind::LoseAnswer, .times = 1});
  tablet.Succeed(tablet.Migrate(true));
  // The tablet now belongs to the phone's player but still holds its old data, so its save is
  // refused. It logs in and reads before it saves again.
  tablet.Refused(tablet.Save({{"a", "the tablet's abandoned save"}}));
  EXPECT_EQ(tablet.Login().playerId, phone.player().playerId);
  EXPECT_THAT(tablet.Read().persistences, ElementsAre(Field(&PersistenceItem::value, "phone")));
  tablet.Succeed(tablet.Save({{"a", "tablet"}}, 6));

  // The tablet saved last, so the phone is outdated. The refusal shows the newer save, with stage
  // 6.
  const auto outdated = ConnectMediaDuplicatedSocialIdError::Parse(phone.Refused(phone.Save({{"a", "phone"}})));
  EXPECT_EQ(outdated.errorCode, ErrorCode::OUTDATED_DEVICE);
  EXPECT_THAT(outdated.attributes, ElementsAre(Field(&AttributeItem::value, 6)));

  // A forced save without items makes the phone the current device and leaves the stored records
  // alone. After that an ordinary save is accepted.
  phone.Succeed(sdk.sync().Save(owner, {.player = phone.player(), .forceSave = true}));
  EXPECT_THAT(cloudSave(), ElementsAre(Pair("a", "tablet")));
  phone.Succeed(phone.Save({{"a", "phone"}}));
  // The roles are swapped now, and even a save with no items is refused.
  tablet.Refused(tablet.Save({}));
}

TEST_F(ClientWithServerTest, KnowingAnIdentitysIdIsNotEnoughToTakeItsSave) {
  phone.Succeed(phone.Save({{"a", "phone"}}, 5));
  phone.Succeed(phone.Connect());
  const std::string phoneDevice = phone.device.id();

  Phone thief(server, clock);
  for (const std::string proof : {"", "guessed"}) {
    thief.proof = proof;
    // Both calls are started before one Settle, so their errors are read directly instead of
    // through Refused.
    const auto connect = thief.Connect();
    const auto migrate = thief.Migrate(true);
    thief.Settle();
    EXPECT_THAT(connect.error().message, testing::HasSubstr("not proven")) << proof;
    EXPECT_THAT(migrate.error().message, testing::HasSubstr("not proven")) << proof;
  }
  const auto history = thief.sdk.http().GetRequestHistory();
  const auto* proofs = history.back().headers.Find(api::kIdentityProofHeader);
  ASSERT_TRUE(proofs);
  // The request history shows that a proof was sent but not its value.
  EXPECT_THAT(*proofs, ElementsAre("(withheld)"));
  EXPECT_NE(thief.Login().playerId, phone.player().playerId);

  // The player's own account, on a second device: the refusal tells the save apart, and names no device.
  Phone tablet(server, clock);
  const std::string refusal = tablet.Refused(tablet.Connect());
  EXPECT_THAT(refusal, Not(testing::HasSubstr(phoneDevice)));
  const auto taken = ConnectMediaDuplicatedSocialIdError::Parse(refusal);
  EXPECT_EQ(taken.player->playerId, phone.player().playerId);
  EXPECT_EQ(taken.player->lastSaveDeviceId, "");
  EXPECT_THAT(taken.attributes, ElementsAre(Field(&AttributeItem::value, 5)));
  tablet.Succeed(tablet.Migrate(true));
  EXPECT_EQ(tablet.Login().playerId, phone.player().playerId);
}

TEST_F(ClientWithServerTest, KeepingThisDevicesSaveMovesTheIdentity) {
  phone.Succeed(phone.Connect());
  Phone tablet(server, clock);
  // With false the tablet keeps its own player and save, and the identity moves to it. That is why
  // the two player ids still differ.
  tablet.Succeed(tablet.Migrate(false));

  EXPECT_NE(tablet.Login().playerId, phone.player().playerId);
  EXPECT_THAT(tablet.Succeed(tablet.sdk.socialMedias().GetPlayerMedias(tablet.owner)).medias,
              ElementsAre(Field(&SocialMediaDTO::id, "me")));
  // The phone has lost the identity and can connect it again only after the tablet has let it go.
  phone.Refused(phone.Connect());
  tablet.Succeed(tablet.sdk.socialMedias().Disconnect(tablet.owner, "me", kNetwork));
  phone.Succeed(phone.Connect());
}

TEST_F(ClientWithServerTest, ASnapshotReplacesTheSaveAndOutdatesTheDevice) {
  phone.Succeed(phone.Save({{"a", "then"}}, 2));
  // The key arrives as text, but LoadSnapshot takes a number.
  const int key = std::stoi(phone.Succeed(sdk.snapshots().CreateSnapshot(owner, "")).snapshotKey);
  // Adds "b" after the snapshot, so the check below proves that loading replaces the save and
  // doesn't merge into it.
  phone.Succeed(phone.Save({{"a", "now"}, {"b", "now"}}, 3));

  EXPECT_TRUE(phone.Succeed(sdk.snapshots().LoadSnapshot(owner, key, "dev")).isLoaded);
  // What the device holds no longer matches the server, so the load marks it as outdated.
  EXPECT_TRUE(phone.Login().isLocalPersistenceOutdated);
  EXPECT_THAT(cloudSave(), ElementsAre(Pair("a", "then")));
  EXPECT_THAT(phone.Read().attributes, ElementsAre(Field(&AttributeItem::value, 2)));
}

TEST_F(ClientWithServerTest, CooldownsRunOutOnTheServersClock) {
  // Slash, space, question mark and plus have a meaning in a URL; the name must still arrive as
  // one value.
  const std::string oddName = "a/b c?é+";
  phone.Succeed(phone.Save({}));
  phone.Succeed(sdk.playerAttribute().SavePlayerAttribute(owner, oddName, 60));
  // Added to the current time this would overflow, and the cooldown could seem to have run out
  // already.
  phone.Succeed(sdk.playerAttribute().SavePlayerAttribute(owner, "endless", INT64_MAX));
  // A cooldown of 60 still holds after 59 and is gone at exactly 60.
  clock.Advance(59);
  EXPECT_TRUE(phone.HasCooldown(oddName));
  clock.Advance(1);
  EXPECT_FALSE(phone.HasCooldown(oddName));
  EXPECT_TRUE(phone.HasCooldown("endless"));

  // The asterisk takes in the remaining cooldown, while one saved attribute stays.
  phone.Succeed(sdk.playerAttribute().DeletePlayerAttribute(owner, "*"));
  EXPECT_FALSE(phone.HasCooldown("endless"));
  EXPECT_EQ(phone.Read().attributes.size(), 1);
}

TEST_F(ClientWithServerTest, DeletionLeavesNothingButSpentReceipts) {
  // A receipt of the platform's store, as the purchase service hands it over.
  const std::string receipt = R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"orderId\\\":\\\"order\\\",)"
                              R"(\\\"productId\\\":\\\"gems_199\\\",\\\"purchaseState\\\":0}\"}"})";
  // The order and the product repeat what the receipt says inside its nested JSON.
  const api::SavePurchase purchase{1, receipt, "gems", "gems_199", 1.99, "order", "android", "USD"};
  auto incomplete = purchase;
  incomplete.currency.clear();
  // The refused attempt must not use up the receipt, since the complete purchase with the same one
  // follows.
  phone.Refused(sdk.purchases().Save(owner, incomplete));
  EXPECT_EQ(phone.Succeed(sdk.purchases().Save(owner, purchase)).purchase->value, 1.99);
  phone.Succeed(phone.Save({{"a", "1"}}));
  phone.Succeed(phone.Connect());
  const std::string oldId = phone.player().playerId;

  phone.Succeed(sdk.player().DeletePlayer(owner));
  // Removing a cooldown of a deleted player succeeds although there is nothing to remove. Saving
  // is refused until a login creates a new player.
  phone.Succeed(sdk.playerAttribute().DeletePlayerAttribute(owner, "trunk"));
  EXPECT_EQ(phone.Refused(phone.Save({{"a", "2"}})), "PLAYER_NOT_EXISTS");

  EXPECT_NE(phone.Login().playerId, oldId);
  EXPECT_THAT(cloudSave(), IsEmpty());
  // The deletion freed the identity, so the new player can connect it. The receipt stays spent, or
  // one payment could be redeemed twice.
  phone.Succeed(phone.Connect());
  EXPECT_EQ(phone.Refused(sdk.purchases().Save(owner, purchase)), "Payload duplicated");
}

TEST_F(ClientWithServerTest, AMessageIsActiveFromItsDateUntilThisPlayerCollectsIt) {
  // Only "hello" is active at first. "later" has yet to begin, "over" has run out, and an entry
  // with an unreadable date is skipped without spoiling the others.
  server.Publish("backend/messages.json", R"([
    {"Id": "hello", "Gifts": [{"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 50}]},
    {"Id": "later", "AvailableDate": "2030-01-01T00:00:00Z", "Expiration": "2.00:00:00"},
    {"Id": "over", "AvailableDate": "2020-01-01T00:00:00Z", "Expiration": "1.00:00:00"},
    {"Id": "unreadable", "AvailableDate": "soon"}])");
  const auto inbox = [](Phone& of) { return of.Succeed(of.sdk.messages().GetActivePlayerMessages(of.owner)).messages; };
  const auto messages = inbox(phone);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_THAT(messages[0].gifts, ElementsAre(Field(&Gift::amount, 50)));
  // A message can't be collected before it is available.
  phone.Refused(sdk.messages().CollectPlayerMessages(owner, {{.id = "later"}}));
  phone.Succeed(sdk.messages().CollectPlayerMessages(owner, messages));

  clock.SetUtcNow(FromCivil({.year = 2030}));
  EXPECT_THAT(inbox(phone), ElementsAre(Field(&Message::id, "later")));
  Phone tablet(server, clock);
  // Collecting counts for one player only, so the tablet's new player gets both "hello" and
  // "later".
  EXPECT_EQ(inbox(tablet).size(), 2);
  // Its lifetime runs from when it is available.
  clock.SetUtcNow(FromCivil({.year = 2030, .day = 3}));
  // Two days from the first of January end as the third begins, and at that instant "later" is
  // already gone.
  EXPECT_THAT(inbox(tablet), ElementsAre(Field(&Message::id, "hello")));
}

TEST_F(ClientWithServerTest, TheServicesBesideTheBackEndAnswer) {
  // Both sheets are published before Initialize so that it can fetch them. "F00" is banned because
  // case is ignored and each 0 is replaced by o, which gives "foo".
  server.Publish("sheets/Replace.csv", "\"from\",\"to\"\n\"0\",\"o\"\n");
  server.Publish("sheets/Forbidden.csv", "\"word\"\n\"foo\"\n");
  sdk.languageFilter().Initialize(owner);
  phone.Settle();
  EXPECT_TRUE(sdk.languageFilter().IsWordBanned("F00"));

  const auto upload = phone.Succeed(sdk.debugUpload().Send(owner, {"Quillfens", phone.device.id(), "a log"}));
  // Fetches the log with the plain HTTP client, to show that the returned address works without
  // the SDK.
  const auto fetched = phone.http.Send({.url = upload.url}, owner);
  phone.Settle();
  EXPECT_EQ(fetched->body(), "a log");

  // The probe tells a silent back end from a device that is offline.
  for (const auto& [down, code] : {std::pair("/api/", VeltraneErrorCode::SERIALIZATION_ERROR),
                                   std::pair("", VeltraneErrorCode::LOCAL_INTERNET_ERROR)}) {
    // The first fault silences only the back end's routes, so the probe still gets its answer. The
    // second silences the probe as well, and the device counts as offline.
    server.Inject({.route = down, .kind = server::Fault::Kind::Drop});
    const auto call = sdk.time().GetTime(owner);
    phone.Settle();
    EXPECT_EQ(call.error().code, code);
  }
}

}  // namespace
}  // namespace qf::veltrane
