#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class GachaScreenController;
class I18N;

/// Bound by whoever owns the Facebook sign-in. Without it the timed trunk has no bonus for friends.
class IFacebookFriends {
 public:
  virtual ~IFacebookFriends() = default;
  [[nodiscard]] virtual bool IsLoggedIn() const = 0;
  [[nodiscard]] virtual bool HasLoggedInBefore() const = 0;
  [[nodiscard]] virtual int FriendCount() const = 0;
  /// What a tap on the settings' login button does, with its offer and its messages.
  virtual void LogIn(Action onSuccess) = 0;
};

/// The trunk screen's two panels about friends: the invitation to log in, and what they have earned.
class GachaFriendsBonus final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Claims the bonus at once for a player who is logged in, and otherwise after a login, which calls
  /// `onClaimedLater`. The controller is used until `Withdraw`.
  void Offer(GachaScreenController& controller, Action onClaimedLater);
  void Withdraw();

 private:
  void Claim(GachaScreenController& controller);

  Handle<Node> m_loginPanel;
  Handle<Button> m_loginButton;
  Handle<Node> m_tooltip;
  Handle<Node> m_informationPanel;
  Handle<Text> m_headerText;
  Handle<Text> m_valueText;
  Handle<Image> m_currencyIcon;
  Injected<IFacebookFriends> m_facebook{this};
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Lifetime m_whileOffered;
};

}  // namespace qf::game
