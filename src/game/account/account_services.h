#pragma once

#include <functional>
#include <string>
#include <vector>

// What the settings need of other features, which bind these. A control whose service is not bound is hidden.
namespace qf::game {

class UIScreen;

using SignInFailure = std::function<void(const std::string& errorMessage)>;

class IFacebookAccount {
 public:
  virtual ~IFacebookAccount() = default;

  [[nodiscard]] virtual bool IsLoggedIn() const = 0;
  /// On this device. It stays false through the first login's success callback.
  [[nodiscard]] virtual bool IsLoggedInBefore() const = 0;
  [[nodiscard]] virtual std::string UserID() const = 0;
  [[nodiscard]] virtual std::string UserName() const = 0;
  [[nodiscard]] virtual int FriendCount() const = 0;
  [[nodiscard]] virtual std::string FirstLoginCurrencyReward() const = 0;
  [[nodiscard]] virtual double RewardAmount() const = 0;

  /// When the account is another player's, the message is the back end's description of that conflict.
  virtual void Login(std::function<void()> onSuccess, SignInFailure onFailure) = 0;
  virtual void Logout() = 0;
  virtual void ShowRewardScreen() = 0;
};

class IAppleAccount {
 public:
  virtual ~IAppleAccount() = default;

  /// The platform supports it, and nobody is signed in.
  [[nodiscard]] virtual bool CanSignIn() const = 0;
  virtual void ManualSignIn(std::function<void()> onSuccess, SignInFailure onFailure) = 0;
};

class IMessageInbox {
 public:
  virtual ~IMessageInbox() = default;

  [[nodiscard]] virtual bool HasMessageToCollect() const = 0;
  /// At the first message.
  virtual void OpenInbox() = 0;
  [[nodiscard]] virtual bool IsInboxScreen(const UIScreen& screen) const = 0;
};

/// The inbox has heard from the back end. Nothing sends it before the inbox is built.
struct OnMessageReceivedResponseSignal {};

class IPurchaseRestorer {
 public:
  virtual ~IPurchaseRestorer() = default;
  virtual void RestorePurchases(std::function<void(bool succeeded)> onAnswer) = 0;
};

class INotificationKinds {
 public:
  virtual ~INotificationKinds() = default;
  /// The `UniqueId` of every scheduler, in order. Several may share one.
  [[nodiscard]] virtual std::vector<std::string> SchedulerIds() const = 0;
};

}  // namespace qf::game
