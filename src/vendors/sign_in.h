#pragma once

#include <optional>
#include <string>

#include "base/files.h"
#include "engine/scene/routine.h"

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
/// account's secret "key", which is its proof. An attempt that is not silent makes that account where there is none;
/// an account kept from before keys were given gets one at its next sign-in.
class LocalSignIn final : public ISignInService {
 public:
  static constexpr const char* kFileName = "platform_account.json";

  explicit LocalSignIn(const Path& dataFolder) : m_file(dataFolder / kFileName) {}

  Routine SignIn(bool silent) override;
  void SignOut() override;
  [[nodiscard]] std::optional<Account> account() const override { return m_account; }

 private:
  void Store(const Account& account, bool signedOut) const;

  Path m_file;
  std::optional<Account> m_account;
};

}  // namespace qf::vendors
