#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/lifetime.h"

namespace qf {
class Application;
}

namespace qf::vendors {

/// What the platform says of an account that signed in before.
enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

enum class AuthorizationErrorCode {
  Unknown = 1000,
  Canceled = 1001,
  InvalidResponse = 1002,
  NotHandled = 1003,
  Failed = 1004
};

struct Credential {
  enum class Kind { Account, Password };
  std::string userId;
  Kind kind = Kind::Account;
};

struct CredentialError {
  AuthorizationErrorCode code = AuthorizationErrorCode::Unknown;
  std::string text;
};

/// The platform's sign-in by account credential. Its answers wait until `Update`, which the caller pumps.
class ICredentialSignIn {
 public:
  using OnCredential = std::function<void(const Credential&)>;
  using OnError = std::function<void(const CredentialError&)>;

  virtual ~ICredentialSignIn() = default;

  [[nodiscard]] virtual bool IsSupported() const = 0;
  /// Without asking the player, with what the device holds already.
  virtual void QuickLogin(OnCredential onSuccess, OnError onError) = 0;
  /// Asks the player; neither the name nor the address is asked for.
  virtual void LoginWithAccount(OnCredential onSuccess, OnError onError) = 0;
  virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                                  OnError onError) = 0;
  /// Told, with a message, when the player withdraws the game's access. An empty callback clears it.
  virtual void SetCredentialsRevokedCallback(std::function<void(const std::string& message)> onRevoked) = 0;
  /// Delivers the answers that have come.
  virtual void Update() = 0;
};

/// A local stand-in: the account is "credential_account.json" in the data folder ("userId", "state"), and nothing
/// leaves the machine. The interactive login shows a sheet that says so; the quick login answers with the account
/// kept while it is authorised.
///
/// Tests answer in the player's place, fail any operation with any code, and change or revoke the credential:
///
///     signIn.SetAnswer(LocalCredentialSignIn::Answer::Cancel);
///     signIn.FailNext(LocalCredentialSignIn::Operation::CredentialState, AuthorizationErrorCode::Failed);
class LocalCredentialSignIn final : public ICredentialSignIn {
 public:
  static constexpr const char* kFileName = "credential_account.json";
  static constexpr const char* kSheetTemplate = "vendors/credential_sheet";

  enum class Answer { Ask, Accept, Cancel };
  enum class Operation { QuickLogin, Login, CredentialState };

  LocalCredentialSignIn(Application& app, const Path& dataFolder) : m_app(app), m_file(dataFolder / kFileName) {}

  [[nodiscard]] bool IsSupported() const override { return m_supported; }
  void QuickLogin(OnCredential onSuccess, OnError onError) override;
  void LoginWithAccount(OnCredential onSuccess, OnError onError) override;
  void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                          OnError onError) override;
  void SetCredentialsRevokedCallback(std::function<void(const std::string& message)> onRevoked) override {
    m_onRevoked = std::move(onRevoked);
  }
  void Update() override;

  void SetSupported(bool supported) { m_supported = supported; }
  /// From now on; the default asks the player.
  void SetAnswer(Answer answer) { m_answer = answer; }
  /// The next call of that operation fails with the code.
  void FailNext(Operation operation, AuthorizationErrorCode code);
  /// The quick login hands over a saved password instead of the account's credential.
  void SetPasswordCredential(bool password) { m_password = password; }
  /// What the platform says of the account from now on; revoking also tells the callback, at the next update.
  void SetState(CredentialState state);
  [[nodiscard]] std::optional<std::string> userId() const;
  [[nodiscard]] bool isSheetShown() const { return m_asking; }

 private:
  struct Stored {
    std::string userId;
    CredentialState state = CredentialState::NotFound;
  };

  [[nodiscard]] Stored Read() const;
  void Write(const Stored& stored) const;
  [[nodiscard]] std::optional<CredentialError> TakeFailure(Operation operation);
  /// Answers at the next update.
  void Later(std::function<void()> answer) { m_answers.push_back(std::move(answer)); }
  void Authorize(const OnCredential& onSuccess);

  Application& m_app;
  Path m_file;
  bool m_supported = true;
  bool m_password = false;
  bool m_asking = false;
  Answer m_answer = Answer::Ask;
  std::vector<std::pair<Operation, AuthorizationErrorCode>> m_failures;
  std::vector<std::function<void()>> m_answers;
  std::function<void(const std::string&)> m_onRevoked;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
