#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/files.h"
#include "base/json.h"
#include "base/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

// The social network through which the player logs in and brings friends, as the game sees it.

namespace qf {
class Application;
class Button;
class Text;
}  // namespace qf

namespace qf::vendors {

/// The network's answer to a login.
struct SocialLoginResult {
  /// Empty unless the login failed.
  std::string error;
  bool cancelled = false;
  /// What the network said, as it said it; empty when it said nothing that it could stand by.
  std::string rawResult;
};

/// The network's answer to a question about its graph.
struct SocialGraphResult {
  std::string error;
  bool cancelled = false;
  /// An object, shaped as the question asked.
  Json result;
};

/// The social network. Every answer arrives later, on the main thread, during a frame; none means that the network
/// gave no result at all.
class ISocialNetwork {
 public:
  using LoginAnswer = std::function<void(const std::optional<SocialLoginResult>&)>;
  using GraphAnswer = std::function<void(const std::optional<SocialGraphResult>&)>;

  virtual ~ISocialNetwork() = default;

  [[nodiscard]] virtual bool IsInitialized() const = 0;
  /// Then `IsInitialized` tells whether it worked.
  virtual void Init(std::function<void()> onComplete) = 0;
  /// Tells the network that the app has been opened.
  virtual void ActivateApp() = 0;
  /// A session lasts until `LogOut`, across restarts.
  [[nodiscard]] virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions, LoginAnswer onResult) = 0;
  virtual void LogOut() = 0;
  /// A GET of the graph, such as "me?fields=id,name,email,friends".
  virtual void GraphGet(std::string query, GraphAnswer onResult) = 0;
  /// What shows the back end that the logged-in identity is the player's own. A credential: never log or store it.
  /// Empty while logged out.
  [[nodiscard]] virtual std::string accessToken() const = 0;
};

/// One friend, as the stand-in network knows it.
struct SocialFriend {
  std::string id;
  std::string name;

  void Describe(Fields& f) {
    f("id", id);
    f("name", name);
  }
};

class SocialLoginSheet;

/// Stands in for the social network on a device that has none: nothing leaves the machine. A login shows a sheet
/// over the game that says so, with log in and cancel; the first login makes the account in the data folder's
/// "social_account.json" ("id", "name", "email", its secret "key", which is its token, "friends" of "id" and
/// "name", "totalFriends" and whether it is "loggedIn"). A file without "friends" gives a profile without them, and
/// one with a blank "name" a profile without a name. A new account has the friends of `DefaultFriends`; of those,
/// the ones whose ids the stand-in back end has seeded play the game.
///
/// Tests answer in the player's place, and make every step fail as the network may:
///
///     network.SetLoginAnswer({.kind = LocalSocialNetwork::LoginAnswerKind::Error});
///     network.SetGraphAnswer(LocalSocialNetwork::GraphAnswerKind::Cancel);
class LocalSocialNetwork final : public ISocialNetwork {
 public:
  static constexpr const char* kFileName = "social_account.json";
  static constexpr const char* kSheetTemplate = "vendors/social_login_sheet";

  enum class LoginAnswerKind {
    /// The player chooses on the sheet.
    Ask,
    /// As if the player had tapped log in.
    LogIn,
    Cancel,
    /// The network refuses, with an error text.
    Error,
    /// No result at all.
    NoResult,
    /// A result that is neither an error nor a cancellation, and says nothing.
    Unexpected,
  };
  struct LoginAnswer {
    LoginAnswerKind kind = LoginAnswerKind::Ask;
  };
  enum class GraphAnswerKind { Answer, Error, Cancel, NoResult };

  /// Forty friends, "fen-friend-01" to "fen-friend-40".
  [[nodiscard]] static std::vector<SocialFriend> DefaultFriends();

  LocalSocialNetwork(Application& app, const Path& dataFolder);
  ~LocalSocialNetwork() override;

  [[nodiscard]] bool IsInitialized() const override { return m_initialized; }
  void Init(std::function<void()> onComplete) override;
  void ActivateApp() override { ++m_activations; }
  [[nodiscard]] bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions, ISocialNetwork::LoginAnswer onResult) override;
  void LogOut() override;
  void GraphGet(std::string query, GraphAnswer onResult) override;
  [[nodiscard]] std::string accessToken() const override;

  /// From now on; the default asks the player.
  void SetLoginAnswer(LoginAnswer answer) { m_loginAnswer = answer; }
  void SetGraphAnswer(GraphAnswerKind answer) { m_graphAnswer = answer; }
  /// Initialisation fails from now on, until this is called with false.
  void SetInitializationFailure(bool fails) { m_initFails = fails; }
  [[nodiscard]] int activations() const { return m_activations; }
  /// The permissions asked for by the latest login.
  [[nodiscard]] const std::vector<std::string>& permissions() const { return m_permissions; }
  [[nodiscard]] bool isSheetShown() const;

 private:
  friend class SocialLoginSheet;

  struct Account {
    std::string id;
    std::string name;
    std::string email;
    std::string key;
    std::optional<std::vector<SocialFriend>> friends;
    std::optional<std::int64_t> totalFriends;
    bool loggedIn = false;

    void Describe(Fields& f);
  };

  /// The sheet's answer.
  void Answer(bool logIn);
  void Respond(LoginAnswerKind kind);
  void Later(std::function<void()> action);
  [[nodiscard]] std::optional<Account> Stored() const;
  void Store(const Account& account) const;
  [[nodiscard]] Json Profile(const Account& account) const;

  Application& m_app;
  Path m_file;
  bool m_initialized = false;
  bool m_initFails = false;
  int m_activations = 0;
  LoginAnswer m_loginAnswer;
  GraphAnswerKind m_graphAnswer = GraphAnswerKind::Answer;
  std::vector<std::string> m_permissions;
  ISocialNetwork::LoginAnswer m_pendingLogin;
  Handle<SocialLoginSheet> m_sheet;
  Lifetime m_lifetime;
};

/// The stand-in network's sheet for one login.
class SocialLoginSheet final : public Component {
 public:
  void Describe(Fields& f) override;
  void Show(LocalSocialNetwork& network);

 private:
  void OnCreated() override;
  /// The back key cancels, as on the platform.
  void OnFrame() override;
  void Answer(bool logIn);

  Handle<Text> m_account;
  Handle<Button> m_logInButton;
  Handle<Button> m_cancelButton;
  LocalSocialNetwork* m_network = nullptr;
  std::int64_t m_frameShown = 0;
};

}  // namespace qf::vendors
