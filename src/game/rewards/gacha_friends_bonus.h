#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class FacebookLoginButton;
class GachaScreenController;
class I18N;
class IFacebookAccount;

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
  Handle<FacebookLoginButton> m_loginButton;
  Handle<Node> m_tooltip;
  Handle<Node> m_informationPanel;
  Handle<Text> m_headerText;
  Handle<Text> m_valueText;
  Handle<Image> m_currencyIcon;
  Injected<IFacebookAccount> m_facebook{this};
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Lifetime m_whileOffered;
};

}  // namespace qf::game
