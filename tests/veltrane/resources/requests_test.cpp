/*
 * Sends requests through the client and compares the recorded method, target and body with text
 * written out in full. A test calls a controller of the SDK, or Bare where there is none, and
 * hands the call to Is, which settles it and then looks at the last recorded request. The
 * comparison is exact, so the order of keys and query parameters, the null fields and the number
 * formats are all part of what is fixed here. A change to a record's fields or a route therefore
 * shows up as a changed line of text.
 */
#include "veltrane/client_fixture.h"
#include "veltrane/resources/guilds.h"
#include "veltrane/resources/regattas.h"
#include "veltrane/resources/roles.h"
#include "veltrane/resources/service.h"
#include "veltrane/resources/sync.h"

// Every request kind as it arrives on a socket. For legibility, a body's quotes are written as apostrophes.
namespace qf::veltrane {
namespace {

using enum SocialMediaPlatform;

struct Requests : ClientFixture {
  // Settles the call first, because lastRequest is only meaningful once the request has gone out.
  // The expected line is written short: "GET time" becomes "GET /api/time", as the space is
  // replaced by " /api/". A line must therefore hold exactly one space, and a space inside a
  // target has to be written as %20. The default body "{}" is what a request without body fields
  // sends, even a GET.
  template <class Response>
  void Is(const Call<Response>& call, const std::string& line, const std::string& body = "{}") {
    EXPECT_TRUE(Settled(call).succeeded()) << line;
    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.method + " " + request.target, ReplaceAll(line, " ", " /api/"));
    EXPECT_EQ(ReplaceAll(request.body, "\"", "'"), body) << line;
  }

  /// For the kinds that no controller offers.
  template <class Kind>
  CallFor<Kind> Bare(const Kind& request) {
    // Goes straight to the HTTP layer, so nothing that a controller checks or converts beforehand
    // takes part.
    return sdk.http().DoRequest(owner, request);
  }

  const DateTime date = *DateTime::Parse("2025-03-05T14:07:00Z");
};

TEST_F(Requests, Service) {
  // The build number travels in the path alone; the body stays empty.
  Is(sdk.apiMatch().GetMatchByBuildNumber(owner, 1234), "GET apimatch/1234");
  Is(sdk.time().GetTime(owner), "GET time");
  Is(sdk.healthCheck().HealthCheck(owner), "GET health");
}

TEST_F(Requests, Players) {
  PlayerController& c = sdk.player();
  // A missing value is written as null and not left out, here the device model.
  Is(c.LoginPlayer(owner, "English"), "PUT players/loginplayer", "{'m_language':'English','m_deviceModel':null}");
  // The cache flag goes in as true but is sent as false: an update reports the device's cache as
  // valid again whatever the record says. The unset save date is written as the first day of year
  // one, without a Z.
  Is(c.UpdatePlayer(owner, {.creationDate = date, .language = "L", .deviceCacheInvalid = true, .isFtue = true}),
     "PUT players/updateplayer",
     "{'m_creationDate':'2025-03-05T14:07:00Z','m_lastSaveGame':'0001-01-01T00:00:00','m_lastEventId':null,"
     "'m_language':'L','m_isLocalPersistenceOutdated':false,'m_deviceCacheInvalid':false,'m_isFTUE':true}");
  // Letters outside ASCII stay as they are in a body; only targets are percent-encoded.
  Is(c.UpdateNickname(owner, "Zoë"), "PUT players/nickname", "{'m_nickname':'Zoë'}");
  Is(c.GetPlayersNickname(owner, {"p"}), "POST players/nickname", "{'m_playerIds':['p']}");
  Is(c.ReportPlayerBadNickname(owner, "p"), "PUT players/%7BplayerId%7D/reportname", "{'m_reportedPlayerId':'p'}");
  Is(c.DeletePlayer(owner), "DELETE players");
  Is(c.ResetPlayer(owner), "PUT players/reset");
  // The id goes out twice, in the path and in the body, and this holds for many of the kinds
  // below.
  Is(Bare(api::GetPlayer{"d"}), "GET players/d", "{'DeviceId':'d'}");
  Is(c.PlayerDebuggerTTL(owner), "GET players/debugger");
  Is(Bare(api::PutPlayerDebugger{"p", 3600}), "PUT players/debugger?playerId=p&timeToLive=3600",
     "{'PlayerId':'p','TimeTolive':3600}");
  Is(c.GetPlayersWithAttributes(owner, {"p"}, {"a"}), "POST players/multiple",
     "{'PlayerIds':['p'],'Attributes':['a']}");
  // Same route and body as the call before; only the query asks for the guild.
  Is(c.GetPlayersWithAttributesAndGuild(owner, {"p"}, {"a"}), "POST players/multiple?withGuild=true",
     "{'PlayerIds':['p'],'Attributes':['a']}");
  Is(c.RemoveSocialId(owner), "DELETE players/social");
  Is(c.UpdateSocialId(owner, "s"), "PUT players/social/s", "{'SocialId':'s'}");
  Is(c.GetPlayerDevices(owner), "GET players/devices");
}

TEST_F(Requests, Saves) {
  PlayerPersistenceController& c = sdk.playerPersistence();
  Is(c.LoadAllPlayerPersistence(owner), "GET playerpersistence");
  // The player's id extends the path and is not repeated in the body.
  Is(c.LoadAllPlayerPersistence(owner, "p"), "GET playerpersistence/p");
  Is(c.SavePlayerPersistence(owner, {{"k", "v"}}, true), "PUT playerpersistence",
     "{'m_playerPersistences':[{'Key':'k','Value':'v','Deleted':false}],'m_forceSave':true}");
  // An empty list is still written, as [], so the field is present.
  Is(c.DeletePlayerPersistence(owner, {}), "DELETE playerpersistence", "{'m_playerPersistences':[]}");
  Is(sdk.sync().Get(owner), "GET sync");
  // The flag is written as "True" in the query but as true in the JSON body. Parts of the save
  // that were not given are null.
  Is(sdk.sync().Save(owner, {.forceSave = true}), "PUT sync?forceSave=True",
     "{'Player':null,'Persistence':null,'Attributes':null,'ForceSave':true}");
  // Here the persistence list is given but empty, and it goes out as []. It must stay distinct
  // from null, which stands for a part that was not given at all.
  Is(sdk.sync().Save(owner, {Player{.playerId = "p", .lastEventId = 4}, std::vector<PersistenceItem>{}}),
     "PUT sync?forceSave=False",
     "{'Player':{'PlayerId':'p','Nickname':'','SocialId':'','CreationDate':'0001-01-01T00:00:00',"
     "'LastSaveGame':'0001-01-01T00:00:00','LastSaveDeviceId':'','LastEventId':4,'Language':'','IsHacker':false,"
     "'DeviceCacheInvalid':false,'IsLocalPersistenceOutdated':false,'IsFTUE':false},"
     "'Persistence':[],'Attributes':null,'ForceSave':false}");
  Is(sdk.sync().Delete(owner), "DELETE sync");
  Is(sdk.snapshots().CreateSnapshot(owner, "d"), "POST snapshots", "{'m_description':'d'}");
  Is(sdk.snapshots().GetSnapshot(owner, 5, "dev"), "POST snapshots/persistence",
     "{'SnapshotKey':5,'SnapshotEnvironment':'dev'}");
  // Takes the same arguments as GetSnapshot, yet its body keys carry the m_ prefix, so the two
  // kinds can't share one body.
  Is(sdk.snapshots().LoadSnapshot(owner, 5, "dev"), "PUT snapshots",
     "{'m_snapshotKey':5,'m_snapshotEnvironment':'dev'}");
}

TEST_F(Requests, Attributes) {
  AttributesController& c = sdk.attributes();
  PlayerAttributeController& own = sdk.playerAttribute();
  Is(c.GetAttributesConfigurations(owner), "GET attributes/configurations");
  Is(c.HasTimedAttribute(owner, "k"), "GET attributes/timed/k?player=false", "{'IsPlayerAtttr':false,'Name':'k'}");
  // The two controllers send the same kind of request. Only the flag differs, in the query and in
  // the body.
  Is(own.HasPlayerAttribute(owner, "k"), "GET attributes/timed/k?player=true", "{'IsPlayerAtttr':true,'Name':'k'}");
  Is(c.SaveAttribute(owner, "k", 2.5, 9), "POST attributes", "{'Value':2.5,'AttributeKey':'k','TimedToLive':9}");
  // This call takes no value, so 0.0 is sent. Doubles keep a fraction even when they are whole.
  Is(own.SavePlayerAttribute(owner, "k", 9), "POST attributes", "{'Value':0.0,'AttributeKey':'k','TimedToLive':9}");
  // A time span is written as days, then hours, minutes and seconds: 25 hours become 1.01:00:00.
  Is(c.SaveAttributes(owner, {{"p", "n", 1, TimeSpan::FromHours(25)}}), "PUT attributes",
     "{'Attributes':[{'PlayerId':'p','Name':'n','Value':1.0,'ExpirationDate':'1.01:00:00'}]}");
  // The entries keep the order in which they were given, z before a; a sorted map would break this
  // text.
  Is(c.IncrementAttributes(owner, {{"z", 1}, {"a", 2}}, false), "POST attributes/increment",
     "{'ToIncrement':{'z':1.0,'a':2.0},'CreateIfNotExist':false}");
  // A single increment uses the route for many, with a map of one entry.
  Is(c.IncrementOneAttribute(owner, "n", 1, true), "POST attributes/increment",
     "{'ToIncrement':{'n':1.0},'CreateIfNotExist':true}");
  // The enumerator is written as its lower-case name, in the path as well as in the body.
  Is(c.IncrementOtherPlayerAttribute(owner, "p", ValidAttribute::LIKES_AMOUNT, 1, true),
     "POST attributes/likes_amount/increment/p",
     "{'PlayerId':'p','AttributeName':'likes_amount','Amount':1.0,'CreateIfNotExist':true}");
  Is(c.GetPlayerAttributes(owner), "GET attributes/player", "{'Filters':null}");
  // The query names each filter's field and operator by index but leaves out the value, which only
  // the body carries. A value may be a number or a text, and the whole number 1 stays 1 here, not
  // 1.0.
  Is(Bare(api::GetByAttributeName{"n", {{"f", "gt", 1}, {"g", "eq", "x"}}}),
     "GET attributes/n?filters[0].field=f&filters[0].comparisonOperator=gt"
     "&filters[1].field=g&filters[1].comparisonOperator=eq",
     "{'Name':'n','Filters':[{'Field':'f','ComparisonOperator':'gt','Value':1},"
     "{'Field':'g','ComparisonOperator':'eq','Value':'x'}]}");
  Is(c.GetManyAttributesByPlayers(owner, {"p"}, {"n"}), "POST attributes/multiple",
     "{'PlayerIds':['p'],'AttributeNames':['n']}");
  Is(c.DeleteAttribute(owner, "k"), "DELETE attributes/k?player=false", "{'IsPlayerAtttr':false,'AttrName':'k'}");
  Is(own.DeletePlayerAttribute(owner, "k"), "DELETE attributes/k?player=true", "{'IsPlayerAtttr':true,'AttrName':'k'}");
  Is(c.DeletePlayerAttributes(owner), "DELETE attributes/player");
}

TEST_F(Requests, DevicesAndSocialMedias) {
  Is(sdk.devices().GetDevice(owner, "d"), "GET devices/d", "{'DeviceId':'d'}");
  Is(sdk.devices().UpdateDevice(owner, "p"), "PUT devices", "{'PlayerId':'p'}");
  Is(sdk.devices().RemoveDevice(owner, "d"), "DELETE devices/d", "{'DeviceId':'d'}");
  // The last argument, the identity proof, appears in neither target nor body. Platforms are
  // written as numbers, so renumbering the enumerators would change the wire form.
  Is(sdk.devices().MigrateDevice(owner, "d", "s", FACEBOOK, true, "k"), "PUT devices/migrate",
     "{'DeviceId':'d','SocialId':'s','Platform':1,'OverrideAccount':true}");
  SocialMediasController& c = sdk.socialMedias();
  Is(c.Connect(owner, "s", GOOGLE_PLAY_GAMES, "k"), "POST social-medias/connect", "{'Id':'s','Platform':4}");
  Is(c.Disconnect(owner, "s", APPLE_SIGN_IN), "DELETE social-medias/disconnect", "{'Id':'s','Platform':2}");
  Is(c.Migrate(owner, "s", APPLE_GAME_CENTER, "p"), "PUT social-medias/migrate",
     "{'Id':'s','Platform':3,'PlayerId':'p'}");
  Is(c.GetPlayerMedias(owner), "GET social-medias/players");
  // An identifier without a player still writes the field, as null.
  Is(c.GetPlayerIdsBySocialMedias(owner, {{"s", FACEBOOK}}), "POST social-medias",
     "{'Identifiers':[{'Id':'s','Platform':1,'PlayerId':null}]}");
}

TEST_F(Requests, EventsAndLeaderboards) {
  Is(sdk.events().GetCurrentEvents(owner), "GET events/current");
  Is(sdk.events().GetStaticRangeEvents(owner), "GET events/static-range");
  // Without a date the query keeps its name with nothing after it, and the body says null.
  Is(sdk.events().GetPlayerEvents(owner), "GET player/events?until=", "{'m_until':null}");
  // The same date takes two forms. The query has month first and a twelve-hour clock, 3/5/2025
  // 2:07:00 PM before encoding, while the body has the ISO form with 14:07.
  Is(sdk.events().GetPlayerEvents(owner, date), "GET player/events?until=3%2F5%2F2025%202%3A07%3A00%20PM",
     "{'m_until':'2025-03-05T14:07:00Z'}");
  Is(sdk.events().OnPlayerIsInTheEvent(owner, 42), "GET player/eventplayers/42/joined", "{'EventId':42}");
  // A negative id is put into the path unchanged.
  Is(Bare(api::GetPlayerDivisionByEvent{-1}), "GET events/-1/players/division", "{'EventId':-1}");
  Is(sdk.eventPlayers().JoinEventAndLeaderboards(owner, 42), "PUT eventplayers/42/players", "{'EventId':42}");
  Is(sdk.eventPlayers().LeaveEvent(owner, 42), "DELETE eventplayers/42/players", "{'m_eventId':42}");
  Is(Bare(api::DeletePlayerEvent{"d"}), "DELETE players/event/d", "{'DeviceId':'d'}");
  Is(Bare(api::PutCurrentEventToPlayer{"d"}), "PUT players/event/d", "{'DeviceId':'d'}");

  LeaderboardsController& c = sdk.leaderboards();
  Is(c.GetLeaderboardsByEvent(owner, 7), "GET events/7/leaderboards", "{'EventId':7}");
  // Same target and body as the listing above; the method alone makes it a join.
  Is(c.JoinManyLeaderboardsByEventId(owner, 7), "POST events/7/leaderboards", "{'EventId':7}");
  Is(c.JoinLeaderboardByDefinitionId(owner, 3), "POST leaderboards/definitions/3/leaderboards",
     "{'LeaderboardDefinitionId':3}");
  Is(c.JoinLeaderboardByEventIdAndName(owner, 7, "w"), "POST leaderboards?eventId=7&name=w",
     "{'EventId':7,'LeaderboardName':'w'}");
  Is(Bare(api::GetLeaderboardByEventIdAndName{7, "w"}), "GET leaderboards?eventId=7&name=w",
     "{'EventId':7,'LeaderboardName':'w'}");

  // A blank name is rejected by a throw from the call itself. The idle HTTP client shows that no
  // request is left on its way.
  EXPECT_THROW(c.JoinLeaderboardByEventIdAndName(owner, 7, "  "), ArgumentError);
  EXPECT_FALSE(http.busy());
}

TEST_F(Requests, MessagesAndPurchases) {
  Is(sdk.messages().GetActivePlayerMessages(owner), "GET messages");
  // Whole messages are passed in, but only their ids are sent.
  Is(sdk.messages().CollectPlayerMessages(owner, {{.id = "m1"}, {.id = "m2"}}), "POST messages/collect",
     "{'m_messagesId':['m1','m2']}");
  Is(sdk.messages().CreatePlayerMessage(owner, {"p", "t", "m", 5, true, "l", "i", date, {{1, "gems", 50}}}),
     "PUT messages",
     "{'PlayerId':'p','Title':'t','Message':'m','Expiration':5,'AutomaticDisplay':true,'ExternalLink':'l',"
     "'ImageUrl':'i','AvailableDate':'2025-03-05T14:07:00Z','Gifts':[{'Type':1,'GiftableId':'gems','Amount':50}]}");
  Is(Bare(api::PutPlayerAction{"s", 2, "a"}), "PUT players/actions",
     "{'m_stringValue':'s','m_numberValue':2.0,'m_actionName':'a'}");
  // The whole amount 1 is written as 1.0, and the purchase type as its number.
  Is(sdk.purchases().Save(owner, {1, "r", "i", "s", 1.99, "o", "p", "USD", PurchaseType::CONSUMABLE}), "POST purchases",
     "{'m_amount':1.0,'m_payload':'r','m_itemId':'i','m_sku':'s','m_value':1.99,'m_orderId':'o','m_platform':'p',"
     "'m_currency':'USD','m_type':0}");
  Is(sdk.purchases().GetPurchaseByPlayer(owner), "GET purchases/player");
  Is(Bare(api::PlayerOffers{}), "GET players/offers");
  Is(Bare(api::ConsumeSpecialOffer{{1, 2}}), "POST players/offers/consume", "{'m_offers':[1,2]}");
  Is(Bare(api::GetOffer{4}), "GET offers/4");
}

TEST_F(Requests, Roles) {
  Is(Bare(api::GetAllRoles{}), "GET roles");
  Is(Bare(api::GetRole{7}), "GET roles/7", "{'RoleId':7}");
  Is(Bare(api::CreateRole{{7, "n", {1}}}), "POST roles", "{'Role':{'Id':7,'Name':'n','PermissionIds':[1]}}");
  // A role given without permissions sends an empty list, not null.
  Is(Bare(api::UpdateRole{{7, "n"}}), "PUT roles", "{'Role':{'Id':7,'Name':'n','PermissionIds':[]}}");
  Is(Bare(api::DeleteRole{7}), "DELETE roles/7", "{'RoleId':7}");
  Is(Bare(api::GetAllPermissions{}), "GET permissions");
  Is(Bare(api::CreatePermission{{2, "n"}}), "POST permissions", "{'Permission':{'Id':2,'Name':'n'}}");
  Is(Bare(api::DeletePermission{2}), "DELETE permissions/2", "{'PermissionId':2}");
}

TEST_F(Requests, Guilds) {
  GuildsController& c = sdk.guilds();
  const std::string guild = "{'GuildId':'g'}";
  const std::string member = "{'GuildId':'g','PlayerId':'p'}";
  Is(c.GetInfo(owner, "g"), "GET guilds/g", guild);
  // With the default filter the query holds only the paging. The body spells out the rest: a
  // capacity of 30, both sort flags false, and null for the name and the level.
  Is(c.ListGuildsHub(owner), "GET guilds/search?skip=0&take=50",
     "{'MaxCapacity':30,'SortByMemberCount':false,'SortByAccessLevel':false,'NameFilter':null,'DesiredLevel':null,"
     "'Skip':0,'Take':50}");
  // Once set, the filters join the query ahead of the paging, in an order that differs from the
  // body's. The asterisk is not encoded.
  Is(c.ListGuildsHub(owner, {9, true, true, "n*", 4, 1, 2}),
     "GET guilds/search?nameFilter=n*&desiredLevel=4&sortByAccessLevel=True&sortByMemberCount=True&maxCapacity=9"
     "&skip=1&take=2",
     "{'MaxCapacity':9,'SortByMemberCount':true,'SortByAccessLevel':true,'NameFilter':'n*','DesiredLevel':4,"
     "'Skip':1,'Take':2}");
  // The id in the record is not sent; the field goes out as null.
  Is(c.CreateGuild(owner, {"dropped", "n", "v", "d", 3, GuildAccessPolicy::PRIVATE, "p"}), "POST guilds",
     "{'Guild':{'Id':null,'Name':'n','VisualIdentification':'v','Description':'d','MinLevel':3,'AccessPolicy':1,"
     "'LeaderId':'p'}}");
  Is(c.DeleteGuild(owner, "g"), "DELETE guilds/g", "{'Id':'g'}");
  Is(c.TransferGuild(owner, "g", "p"), "PUT guilds/g/transfer/p", member);
  // The level and the policy were not given and are sent as null, which keeps them apart from a
  // real value such as 0.
  Is(c.UpdateGuild(owner, {"g", "d", "v"}), "PUT guilds",
     "{'Id':'g','Description':'d','VisualIdentification':'v','MinLevel':null,'AccessPolicy':null}");
  Is(c.UpdateGuildName(owner, "g", "n"), "PUT guilds/g/name?name=n", "{'GuildId':'g','Name':'n'}");
  // An empty name drops the whole query, but the body still holds the empty text.
  Is(c.UpdateGuildName(owner, "g", ""), "PUT guilds/g/name", "{'GuildId':'g','Name':''}");
  Is(c.JoinGuild(owner, "g"), "PUT guilds/g/members", guild);
  Is(c.LeaveGuild(owner, "g", "p"), "DELETE guilds/g/members/p", member);
  Is(c.PlayerIsMemberToGuild(owner, "p"), "GET guilds/members/p", "{'PlayerId':'p'}");
  Is(c.GetGuildJoinRequests(owner, "g"), "GET guilds/g/requests", guild);
  Is(c.AcceptGuildJoinRequest(owner, "g", "p"), "POST guilds/g/requests/p/accept", member);
  Is(c.DeclineGuildJoinRequest(owner, "g", "p"), "DELETE guilds/g/requests/p", member);
}

TEST_F(Requests, Regattas) {
  RegattaGuildController& c = sdk.regattaGuilds();
  RegattaGroupController& groups = sdk.regattaGroups();
  const std::string guild = "{'RegattaId':3,'GuildId':'g'}";
  const std::string member = "{'PlayerId':'p','RegattaId':3,'GuildId':'g'}";
  Is(sdk.regattas().GetLastRegatta(owner), "GET regattas");
  Is(sdk.regattas().GetRegattaById(owner, 3), "GET regattas/3", "{'Id':3}");
  Is(c.GetAllRegattaByGuild(owner, "g"), "GET regattas/guilds/g", "{'Id':'g'}");
  Is(c.GetCurrentRegattaByGuild(owner, "g"), "GET regattaguilds/g/current", "{'Id':'g'}");
  Is(c.GetAllRegattaPlayersByGuild(owner, 3, "g"), "GET regattaguilds/3/g/players", guild);
  Is(c.GetRegattaPlayer(owner, 3, "g", "p"), "GET regattaguilds/3/g/players/p", member);
  Is(c.GetTaskById(owner, 3, "g", "t"), "GET regattaguilds/3/g/task/t", "{'RegattaId':3,'GuildId':'g','TaskId':'t'}");
  Is(c.GetRegattaTasksInfo(owner, 3, "g"), "GET regattaguilds/3/g/tasksinfo", guild);
  Is(c.GetRegattaGuild(owner, 3, "g"), "GET regattaguilds/3/g", guild);
  Is(c.GetAllTasks(owner, 3, "g"), "GET regattaguilds/3/g/tasks", guild);
  // The tasks are given as an empty list, while the counts by kind of task travel in a nested Info
  // map.
  Is(c.CreateAllTasks(owner, {{}, 3, "g", {{{"easy", 2}}}, true}), "POST regattaguilds/3/g/tasks",
     "{'Tasks':[],'RegattaId':3,'GuildId':'g','RegattaTasksInfo':{'Info':{'easy':2}},'NeedOverride':true}");
  // The new task is sent whole, and the info that was not given still appears as an empty map
  // instead of null.
  Is(c.PlayerStartTask(owner, {"p", {5, date, 1, 2, 4}, "t", 3, "g"}), "POST regattaguilds/3/g/tasks/t",
     "{'PlayerId':'p','NewTask':{'Duration':5.0,'AvaliableDate':'2025-03-05T14:07:00Z','GoalAmount':1,'Score':2,"
     "'GameDataTaskId':4},'TaskGuid':'t','RegattaId':3,'GuildId':'g','RegattaTasksInfo':{'Info':{}}}");
  Is(c.SpeedUpTask(owner, 3, "g", "t"), "PUT regattaguilds/3/g/tasks/t",
     "{'RegattaId':3,'TaskGuid':'t','GuildId':'g'}");
  // Completing and discarding address the task through the player, so neither takes a task id,
  // unlike SpeedUpTask.
  Is(c.CompleteTask(owner, 3, "g", "p"), "PUT regattaguilds/3/g/p/tasks", member);
  Is(c.DiscardTask(owner, 3, "g", "p"), "DELETE regattaguilds/3/g/p/tasks", member);
  // This kind holds the regatta's id as text, so the body has it in quotes although the path looks
  // the same as for a number.
  Is(Bare(api::AddMember{"p", "3", "g"}), "POST regattaguilds/3/g/players/p",
     "{'PlayerId':'p','RegattaId':'3','GuildId':'g'}");
  Is(Bare(api::RemoveMember{{"p", 3, "g"}}), "DELETE regattaguilds/3/g/members/p", member);
  Is(Bare(api::GetAllGroups{3}), "GET regattagroups/3", "{'RegattaId':3}");
  Is(groups.GetAllGuildsFinishRegatta(owner, 3, "x", "g"), "GET regattagroups/3/x/g",
     "{'RegattaId':3,'GroupId':'x','GuildId':'g'}");
  // The word "group" in the path keeps a group's id apart from a guild's id, which takes the same
  // place in the next route.
  Is(groups.GetGroupByGroupId(owner, 3, "x"), "GET regattagroups/3/group/x", "{'RegattaId':3,'GroupId':'x'}");
  Is(groups.GetGroupByRegattaAndGuild(owner, 3, "g"), "GET regattagroups/3/g", guild);
  Is(groups.JoinRegatta(owner, 3, "g"), "PUT regattagroups/3/g", guild);
}

TEST_F(Requests, AValueCannotChangeTheRoute) {
  // Slash, question mark and hash are encoded, so the value stays one path segment. The body
  // carries it unencoded.
  Is(sdk.devices().RemoveDevice(owner, "../sync?x#"), "DELETE devices/..%2Fsync%3Fx%23", "{'DeviceId':'../sync?x#'}");
  // A segment of two dots would mean the parent folder, so here the dots are encoded too. Within
  // the longer value above they are left alone.
  Is(sdk.devices().RemoveDevice(owner, ".."), "DELETE devices/%2E%2E", "{'DeviceId':'..'}");
  // A value that looks like a placeholder is not filled in again: {1} is encoded and the name
  // lands only in the query. There é becomes its two UTF-8 bytes, C3 and A9.
  Is(sdk.guilds().UpdateGuildName(owner, "{1}", "a&b =é"), "PUT guilds/%7B1%7D/name?name=a%26b%20%3D%C3%A9",
     "{'GuildId':'{1}','Name':'a&b =é'}");
}

}  // namespace
}  // namespace qf::veltrane
