/*
 * Offers the friends' bonus on the trunk screen and shows what it paid. Offer either claims at
 * once or shows the login panel and waits for the button, and both ways end in Claim. The waiting
 * state hangs on one lifetime, which Withdraw ends, so each new offer or claim starts from hidden
 * panels.
 */
#include "game/rewards/gacha_friends_bonus.h"

#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/account/account_services.h"
#include "game/account/sign_in_buttons.h"
#include "game/rewards/gacha_screen_controller.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

void GachaFriendsBonus::Describe(Fields& f) {
  f("m_loginPanel", m_loginPanel);
  f("m_loginButton", m_loginButton);
  f("m_tooltip", m_tooltip);
  f("m_informationPanel", m_informationPanel);
  f("m_headerText", m_headerText);
  f("m_valueText", m_valueText);
  f("m_currencyIcon", m_currencyIcon);
}

void GachaFriendsBonus::Offer(GachaScreenController& controller, Action onClaimedLater) {
  // Comes before the account check, so that without an account service an earlier offer does not
  // stay on screen.
  Withdraw();
  if (!m_facebook) return;
  if (m_facebook->IsLoggedIn()) return Claim(controller);

  m_loginPanel->SetActive(true);
  // The previous pulse may have been stopped partway, so the scale is reset before a new one
  // starts from it.
  m_loginPanel->SetScale(1);
  m_tooltip->SetActive(!m_facebook->IsLoggedInBefore());
  PunchScale(*m_loginPanel, {0.05f, 0.05f}, {1.4f, 3, 1}).SetLoops(Tween::kForever).SetOwner(m_whileOffered);
  const Action onLogin = m_whileOffered.Guard([this, &controller, onClaimedLater] {
    Claim(controller);
    onClaimedLater();
  });
  m_loginButton->Setup(onLogin, [] {});
}

void GachaFriendsBonus::Withdraw() {
  m_whileOffered.End();
  for (const Handle<Node>& panel : {m_loginPanel, m_tooltip, m_informationPanel}) panel->SetActive(false);
}

void GachaFriendsBonus::Claim(GachaScreenController& controller) {
  Withdraw();
  // The count is capped first, so the text shows the number that is paid: 40 friends with a limit
  // of 25 and 1 each read as 25 × 1. With no friends the division below is skipped and the
  // configured rate is shown.
  const int friends = controller.CountedFriends(m_facebook->FriendCount());
  const double bonus = controller.ClaimFacebookExtraReward(friends);
  m_informationPanel->SetActive(true);
  // Reads as a sum with the value beside it: "25 friends × 1", "= +25 extra".
  const double perFriend = friends > 0 ? bonus / friends : controller.RewardPerFriend();
  m_headerText->SetText(
      m_i18n->Get("screen.gacha_extra_reward.facebook.format", friends, ToDisplayableString(perFriend)));
  m_valueText->SetText(Format("= +{0} {1} ", bonus, m_i18n->Get("word.lower.extra")));
  m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(controller.FBFriendsBonusCurrencyData()));
}

}  // namespace qf::game
