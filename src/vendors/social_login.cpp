/*
 * Plays a social network from one JSON file, which is read again for each question, so the login
 * state has no copy in memory. A login is answered by a preset or by the sheet, and both ways end
 * in Respond, which updates the file at once and hands the result to the waiting callback a frame
 * later. Graph questions and initialisation are delivered through the same one-frame delay. The
 * sheet and the network point at each other: the network destroys the sheet, and the sheet lets go
 * of the network before it answers.
 */
#include "vendors/social_login.h"

#include <array>

#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/render/text.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"
#include "vendors/sign_in.h"

namespace qf::vendors {
namespace {

// Compared as a whole string, so the same fields in another order get an error.
constexpr std::string_view kProfileQuery = "me?fields=id,name,email,friends";

// The position decides the id: "Ada Reedwarbler" is "fen-friend-01" and "Perry Lode" is
// "fen-friend-40". Moving a name gives it another friend's id, and with fewer names than the
// declared size the rest would be blank.
constexpr std::array<std::string_view, 40> kFriendNames = {
    "Ada Reedwarbler", "Bram Osier",    "Cress Fenwick", "Dunlin Marsh",  "Elder Mossop",  "Fern Tidewell",
    "Gil Heronsby",    "Hazel Peat",    "Ivo Sedgely",   "Juniper Wade",  "Kit Bittern",   "Linnet Ford",
    "Marl Cattail",    "Nell Brackish", "Otter Lowe",    "Pip Rushmore",  "Quill Dyke",    "Rowan Silt",
    "Sorrel Punt",     "Teal Waterman", "Umber Fenn",    "Vetch Mallow",  "Wren Carr",     "Yarrow Mere",
    "Alder Stook",     "Bede Sluice",   "Coot Hollis",   "Dill Marram",   "Esk Willowby",  "Flax Ollerton",
    "Gorse Pike",      "Heath Plover",  "Isla Drain",    "Jory Eelbrook", "Kestrel Holme", "Lark Fleet",
    "Moss Beckett",    "Nettle Grebe",  "Orla Saltings", "Perry Lode"};

}  // namespace

// Store and Stored share these keys, so a renamed one no longer matches the files already written.
void LocalSocialNetwork::Account::Describe(Fields& f) {
  f("id", id);
  f("name", name);
  f("email", email);
  f("key", key);
  f("friends", friends);
  f("totalFriends", totalFriends);
  f("loggedIn", loggedIn);
}

std::vector<SocialFriend> LocalSocialNetwork::DefaultFriends() {
  std::vector<SocialFriend> friends;
  // Numbers are padded to two digits: index 8 gives "09" and index 9 gives "10".
  for (std::size_t index = 0; index < kFriendNames.size(); ++index)
    friends.push_back(
        {Format("fen-friend-{0}", index < 9 ? "0" + std::to_string(index + 1) : std::to_string(index + 1)),
         std::string(kFriendNames[index])});
  return friends;
}

LocalSocialNetwork::LocalSocialNetwork(Application& app, const Path& dataFolder)
    : m_app(app), m_file(dataFolder / kFileName) {}

LocalSocialNetwork::~LocalSocialNetwork() {
  // The sheet hangs from the scene root and holds a plain pointer to this object, so it must not
  // outlive it.
  if (m_sheet) m_sheet->node().Destroy();
}

void LocalSocialNetwork::Init(std::function<void()> onComplete) {
  Later([this, onComplete = std::move(onComplete)] {
    // The failure switch is read when the frame comes, not when Init is called. A failed repeat
    // also takes back an earlier success.
    m_initialized = !m_initFails;
    if (onComplete) onComplete();
  });
}

bool LocalSocialNetwork::IsLoggedIn() const {
  const auto account = Stored();
  // Until Init has succeeded nobody counts as logged in, even when the file holds an open session.
  return m_initialized && account && account->loggedIn && !IsBlank(account->id);
}

std::string LocalSocialNetwork::accessToken() const {
  const auto account = Stored();
  return IsLoggedIn() ? account->key : "";
}

// Nothing here resets m_sheet after the sheet is destroyed, so this relies on the handle itself
// turning false.
bool LocalSocialNetwork::isSheetShown() const { return static_cast<bool>(m_sheet); }

void LocalSocialNetwork::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                  ISocialNetwork::LoginAnswer onResult) {
  m_permissions = std::move(permissions);
  // A second login while the sheet is up answers the first as cancelled, as the platform does.
  if (m_pendingLogin) Respond(LoginAnswerKind::Cancel);
  m_pendingLogin = std::move(onResult);
  // A preset answer takes the same path as the sheet's, without creating one.
  if (m_loginAnswer.kind != LoginAnswerKind::Ask) return Respond(m_loginAnswer.kind);
  const auto sheet = Template::Named(m_app, kSheetTemplate);
  auto& shown = sheet->Instantiate<SocialLoginSheet>(m_app.scenes().root());
  // The login may still be waiting for its answer when the scene changes.
  shown.node().KeepAcrossScenes();
  m_sheet = &shown;
  shown.Show(*this);
}

void LocalSocialNetwork::Answer(bool logIn) { Respond(logIn ? LoginAnswerKind::LogIn : LoginAnswerKind::Cancel); }

void LocalSocialNetwork::Respond(LoginAnswerKind kind) {
  if (m_sheet) m_sheet->node().Destroy();
  // Starts as a result that says nothing, which is just what Unexpected delivers. NoResult empties
  // the optional itself, so the callback can tell the two apart.
  std::optional<SocialLoginResult> result = SocialLoginResult{};
  switch (kind) {
    case LoginAnswerKind::Ask:
    case LoginAnswerKind::LogIn: {
      Account account = Stored().value_or(Account{});
      // An unreadable file counts as no account, so a login then writes a new one over it. A blank
      // id replaces the whole account, including any key beside it.
      if (IsBlank(account.id)) {
        account = {.id = "fen-" + m_app.random().NewGuid(),
                   .name = "Marsh Visitor",
                   .email = "visitor@fens.invalid",
                   .friends = DefaultFriends(),
                   .totalFriends = static_cast<std::int64_t>(kFriendNames.size())};
      }
      // Covers new accounts and kept ones without a key. An existing key stays, so the token is
      // the same from one login to the next.
      if (IsBlank(account.key)) account.key = NewSecretKey();
      account.loggedIn = true;
      Store(account);
      // The raw result names the grant, never the token.
      result->rawResult =
          Json(Json::Object{{"user_id", account.id}, {"granted_permissions", ToJson(m_permissions)}}).Dump();
      break;
    }
    case LoginAnswerKind::Cancel:
      result->cancelled = true;
      result->rawResult = R"({"cancelled":true})";
      break;
    case LoginAnswerKind::Error: result->error = "The network refused the login."; break;
    case LoginAnswerKind::NoResult: result.reset(); break;
    case LoginAnswerKind::Unexpected: break;
  }
  Later([this, result = std::move(result)] {
    // The callback is taken out before it runs, so a login started from inside it can put its own
    // in place.
    if (auto answer = std::exchange(m_pendingLogin, nullptr)) answer(result);
  });
}

void LocalSocialNetwork::LogOut() {
  if (auto account = Stored(); account && account->loggedIn) {
    // Only the flag changes. The id, key and friends stay, and the next login returns to the same
    // account.
    account->loggedIn = false;
    Store(*account);
  }
}

void LocalSocialNetwork::GraphGet(std::string query, GraphAnswer onResult) {
  std::optional<SocialGraphResult> result = SocialGraphResult{};
  const auto account = Stored();
  switch (m_graphAnswer) {
    case GraphAnswerKind::Answer:
      // The query is checked before the login, so an unknown one gets this error even while nobody
      // is logged in.
      if (query != kProfileQuery) {
        result->error = "The stand-in answers only the profile.";
      } else if (!IsLoggedIn()) {
        result->error = "Nobody is logged in.";
      } else {
        result->result = Profile(*account);
      }
      break;
    case GraphAnswerKind::Error: result->error = "The network failed."; break;
    case GraphAnswerKind::Cancel: result->cancelled = true; break;
    case GraphAnswerKind::NoResult: result.reset(); break;
  }
  // The result is settled at the time of the call, so logging out before the next frame does not
  // change it.
  Later([onResult = std::move(onResult), result = std::move(result)] { onResult(result); });
}

Json LocalSocialNetwork::Profile(const Account& account) const {
  Json profile = Json::Object{{"id", account.id}, {"email", account.email}};
  if (!IsBlank(account.name)) profile.Set("name", account.name);
  // No list leaves "friends" out, while an empty list gives an empty "data" and, without a stored
  // total, a count of 0.
  if (account.friends) {
    Json::Array data;
    for (const SocialFriend& friendOf : *account.friends)
      data.push_back(Json::Object{{"name", friendOf.name}, {"id", friendOf.id}});
    // The total may exceed the list: three friends with a stored total of 120 report 120, and
    // without one they report 3.
    const auto total = account.totalFriends.value_or(static_cast<std::int64_t>(account.friends->size()));
    profile.Set("friends", Json::Object{{"data", std::move(data)}, {"summary", Json::Object{{"total_count", total}}}});
  }
  return profile;
}

// Waiting a frame keeps callbacks from running inside the call that asked for them. The routine is
// tied to m_lifetime because actions passed here capture this object.
void LocalSocialNetwork::Later(std::function<void()> action) {
  m_app.routines().Start(m_lifetime, After(NextFrame(), std::move(action)));
}

std::optional<LocalSocialNetwork::Account> LocalSocialNetwork::Stored() const {
  const auto text = ReadOwnFile(m_file);
  if (!text) return std::nullopt;
  try {
    // Parsing the text and reading its fields can both throw JsonError, so either failure ends as
    // no account.
    return FromJson<Account>(Json::Parse(*text));
  } catch (const JsonError&) {
    LogWarning("[LocalSocialNetwork] The account cannot be read, and counts as none.");
    return std::nullopt;
  }
}

void LocalSocialNetwork::Store(const Account& account) const {
  WriteFileAtomically(m_file, ToJson(account).Dump(), Flush::No);
}

void SocialLoginSheet::Describe(Fields& f) {
  f("m_account", m_account);
  f("m_logInButton", m_logInButton);
  f("m_cancelButton", m_cancelButton);
}

void SocialLoginSheet::OnCreated() {
  lifetime() += m_logInButton->onClick().Subscribe([this] { Answer(true); });
  lifetime() += m_cancelButton->onClick().Subscribe([this] { Answer(false); });
}

void SocialLoginSheet::Show(LocalSocialNetwork& network) {
  m_network = &network;
  // Remembered so that a back press reported in the frame that opens the sheet does not also close
  // it.
  m_frameShown = app().time().frameCount();
  const auto account = network.Stored();
  const bool known = account && !IsBlank(account->id);
  // Shown as a name, never read as markup.
  TextFormat format = m_account->format();
  format.rich = false;
  m_account->SetFormat(format);
  m_account->SetText(known ? account->name : "A new account");
  // Laid out at once, so that it can be tapped in the frame in which it appears.
  RebuildLayout(node());
}

void SocialLoginSheet::OnFrame() {
  if (app().input().backPressed() && app().time().frameCount() != m_frameShown) Answer(false);
}

// The first answer wins: the pointer is cleared before the call, so a second tap or a back press
// finds nothing to answer. The call also destroys this sheet's node, so nothing may follow it
// here.
void SocialLoginSheet::Answer(bool logIn) {
  if (!m_network) return;
  std::exchange(m_network, nullptr)->Answer(logIn);
}

}  // namespace qf::vendors
