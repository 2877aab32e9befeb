#pragma once

#include <optional>
#include <string>

#include "base/files.h"
#include "base/lifetime.h"
#include "engine/scene/routine.h"

namespace qf {
class Application;
}

namespace qf::vendors {

/// 256 bits from the operating system, which the application's own `Random` cannot give, in hexadecimal.
[[nodiscard]] std::string NewSecretKey();

/// The platform's game service, whose account follows a player from one device to the next.
class ISignInService {
 public:
  struct Account {
    std::string id;
    std::string userName;
    /// What the platform gives a signed-in device to show the back end that the account is its own. It is a
    /// credential: never log or store it.
    std::string proof;
  };

  virtual ~ISignInService() = default;

  /// Ends when the platform has answered. A silent attempt shows the player nothing.
  virtual Routine SignIn(bool silent) = 0;
  /// Silent attempts then fail, until the player signs in again.
  virtual void SignOut() = 0;
  /// None unless signed in.
  [[nodiscard]] virtual std::optional<Account> account() const = 0;
};

/// The device is signed in when its data folder holds "platform_account.json", with "id", "userName" and the
/// account's secret "key", which is its proof. An attempt that is not silent shows a sheet that says that this is a
/// local stand-in and nothing leaves the machine, and makes the account where there is none; an account kept from
/// before keys were given gets one at its next sign-in.
///
/// Tests answer the sheet in the player's place, or make the platform refuse:
///
///     signIn.SetAnswer(LocalSignIn::Answer::Cancel);
class LocalSignIn final : public ISignInService {
 public:
  static constexpr const char* kFileName = "platform_account.json";
  static constexpr const char* kSheetTemplate = "vendors/sign_in_sheet";
  /// The name of an account made here.
  static constexpr const char* kNewUserName = "Marsh Visitor";

  /// How an attempt that is not silent is answered.
  enum class Answer {
    /// The player chooses on the sheet.
    Ask,
    /// As if the player had signed in on the sheet.
    SignIn,
    /// As if the player had closed the sheet.
    Cancel,
    /// The platform refuses before it shows anything, as without a connection.
    Refuse,
  };

  LocalSignIn(Application& app, const Path& dataFolder) : m_app(app), m_file(dataFolder / kFileName) {}

  Routine SignIn(bool silent) override;
  void SignOut() override;
  [[nodiscard]] std::optional<Account> account() const override { return m_account; }

  /// From now on; the default asks the player.
  void SetAnswer(Answer answer) { m_answer = answer; }
  /// Silent attempts, too, are refused from now on, while this is set.
  void SetUnavailable(bool unavailable) { m_unavailable = unavailable; }
  [[nodiscard]] bool isSheetShown() const { return m_asking; }

 private:
  /// Ends with the player's answer.
  Routine Ask(const Account& account, bool& accepted);
  void Store(const Account& account, bool signedOut) const;

  Application& m_app;
  Path m_file;
  std::optional<Account> m_account;
  Answer m_answer = Answer::Ask;
  bool m_unavailable = false;
  bool m_asking = false;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
