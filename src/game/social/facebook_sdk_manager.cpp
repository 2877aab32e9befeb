/*
 * Logs the player in to Facebook, keeps the profile and friends it reads, links the account
 * through the SDK and pays a login reward. A login goes through OnLogInComplete to FetchUserData,
 * where ReadProfile fills m_user before Connect uses its id; the caller hears of success after
 * both. The reward runs apart from this: ShowRewardScreen marks it as pending in the prefs, and
 * Grant pays it and clears the mark, so one left uncollected is offered again when the manager is
 * next built.
 */
#include "game/social/facebook_sdk_manager.h"

#include <cmath>
#include <limits>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/renderer.h"
#include "engine/scene/routine.h"
#include "game/services/analytics/signals.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "veltrane/sdk.h"
#include "vendors/social_login.h"

namespace qf::game {
namespace {

constexpr std::string_view kProfileQuery = "me?fields=id,name,email,friends";
const std::vector<std::string> kReadPermissions = {"public_profile", "email", "user_friends"};

// A value of another type gives an empty text, so an id sent as a number counts as none and
// ReadProfile refuses the profile.
std::string TextOf(const Json& object, std::string_view name) {
  const Json& value = object[name];
  return value.isString() ? value.AsString() : "";
}

}  // namespace

FacebookSDKManager::FacebookSDKManager(Container& container) : Injectable(container) {
  InitializedSDK(true);
  if (m_prefs->Get(FB_NEED_GATHER_REWARD, false)) {
    app().routines().Start(m_lifetime, After(NextFrame(), [this] { ShowRewardScreen(); }));
  }
}

// Goes by the id kept in m_user, not by the network's own session: it turns true when ReadProfile
// has stored an id and false when Logout clears it.
bool FacebookSDKManager::IsLoggedIn() const { return !IsBlank(m_user->UserID); }

bool FacebookSDKManager::IsLoggedInBefore() const { return m_prefs->Get(FB_LOGGED_BEFORE_KEY, false); }

std::string FacebookSDKManager::UserID() const { return m_user->UserID; }

std::string FacebookSDKManager::UserProof() const { return m_network->accessToken(); }

std::string FacebookSDKManager::UserName() const { return m_user->UserName; }

int FacebookSDKManager::FriendCount() const {
  // Clamps before narrowing: a total of 5000000000 gives 2147483647 instead of wrapping, and a
  // negative one gives 0.
  return static_cast<int>(std::clamp<std::int64_t>(m_user->UserTotalFriends, 0, std::numeric_limits<int>::max()));
}

const std::vector<FriendData>& FacebookSDKManager::UserFriends() const { return m_user->UserFriends; }

std::string FacebookSDKManager::FirstLoginCurrencyReward() const {
  return m_settingsReader->Get("fb_login_reward_currency", std::string(DEFAULT_REWARD_CURRENCY));
}

double FacebookSDKManager::RewardAmount() const {
  // A whole amount, as every screen shows it; a reward below nothing would take.
  return std::floor(m_settingsReader->GetAtLeast("fb_login_reward_amount", DEFAULT_REWARD_AMOUNT, 0.0));
}

void FacebookSDKManager::InitializedSDK(bool fetchUserInfo) {
  if (m_network->IsInitialized()) return ActivateApp(fetchUserInfo);
  m_network->Init(m_lifetime.Guard([this, fetchUserInfo] {
    if (m_network->IsInitialized()) return ActivateApp(fetchUserInfo);
    LogWarning("[FacebookSDKManager].[OnInitComplete] Failure initializing FB SDK.");
  }));
}

void FacebookSDKManager::ActivateApp(bool fetchUserInfo) {
  // The exchange returns the old flag and sets it in one step, so the app is activated once for as
  // long as m_user keeps it.
  if (!std::exchange(m_user->appActivated, true)) m_network->ActivateApp();
  // Refreshes the profile and the link at every start of a player who is logged in.
  if (m_network->IsLoggedIn() && fetchUserInfo) FetchUserData([](bool) {}, [](const std::string&) {});
}

void FacebookSDKManager::Login(std::function<void()> onSuccess, SignInFailure onFailure) {
  // There is one pair of callbacks, so one login is served at a time. OnLogInComplete or Fail
  // empties the pair when the login ends.
  m_onLoginSuccess = std::move(onSuccess);
  m_onLoginFailure = std::move(onFailure);
  m_network->LogInWithReadPermissions(
      kReadPermissions,
      m_lifetime.Guard([this](const std::optional<vendors::SocialLoginResult>& result) { OnLogInComplete(result); }));
}

void FacebookSDKManager::OnLogInComplete(const std::optional<vendors::SocialLoginResult>& result) {
  if (!result) {
    LogWarning("[FacebookSDKManager].[OnLogInComplete] Facebook login result null.");
    return Fail("");
  }
  if (!result->error.empty()) {
    LogWarning("[FacebookSDKManager].[OnLogInComplete] Facebook login error: {0}.", result->error);
    return Fail(result->error);
  }
  if (result->cancelled || result->rawResult.empty() || !m_network->IsLoggedIn()) {
    LogWarning("[FacebookSDKManager].[OnLogInComplete] Unexpected Login result.");
    return Fail("");
  }
  FetchUserData(
      [this](bool readProfile) {
        // A login whose profile could not be read has brought nothing: it is a failure, and earns no reward.
        if (!readProfile) {
          m_network->LogOut();
          return Fail("");
        }
        // Both members are emptied before the call, so a callback that starts another login
        // doesn't have its new pair wiped afterwards.
        auto onSuccess = std::exchange(m_onLoginSuccess, nullptr);
        m_onLoginFailure = nullptr;
        if (onSuccess) onSuccess();
        // Set after the callback, which can thus still learn from IsLoggedInBefore that this is a
        // first login.
        if (!IsLoggedInBefore()) m_prefs->Set(FB_LOGGED_BEFORE_KEY, true);
      },
      [this](const std::string& message) { Fail(message); });
}

void FacebookSDKManager::Fail(const std::string& message) {
  auto onFailure = std::exchange(m_onLoginFailure, nullptr);
  m_onLoginSuccess = nullptr;
  if (onFailure) onFailure(message);
}

void FacebookSDKManager::FetchUserData(std::function<void(bool)> onComplete, SignInFailure onFailure) {
  m_network->GraphGet(
      std::string(kProfileQuery),
      m_lifetime.Guard([this, onComplete = std::move(onComplete),
                        onFailure = std::move(onFailure)](const std::optional<vendors::SocialGraphResult>& result) {
        // The order counts: a missing result must be caught before it is read, and ReadProfile
        // comes last since it writes to m_user, whose id Connect then needs. Callers learn of an
        // unread profile by onComplete(false) and of a failed link by onFailure.
        if (!result || !result->error.empty() || result->cancelled || !ReadProfile(*result)) return onComplete(false);
        auto call = m_sdk->socialMedias().Connect(m_lifetime, m_user->UserID, veltrane::SocialMediaPlatform::FACEBOOK,
                                                  m_network->accessToken());
        call.OnSuccess([onComplete] { onComplete(true); });
        call.OnFailure([onFailure](const veltrane::VeltraneError& error) { onFailure(error.message); });
      }));
}

bool FacebookSDKManager::ReadProfile(const vendors::SocialGraphResult& result) {
  const Json& profile = result.result;
  // Checked before anything is written, so a profile without an id leaves m_user as it was.
  if (!profile.isObject() || IsBlank(TextOf(profile, "id"))) return false;
  FacebookUserData& user = *m_user;
  user.UserID = TextOf(profile, "id");
  user.UserName = TextOf(profile, "name");
  user.UserEmail = TextOf(profile, "email");
  const Json& friends = profile["friends"];
  // Without a friends object the profile still counts, and the earlier total and list stay.
  if (!friends.isObject()) return true;
  const Json& total = friends["summary"]["total_count"];
  user.UserTotalFriends = total.isNumber() ? ClampCast<std::int64_t>(total.AsDouble()) : 0;
  user.UserFriends.clear();
  const Json& data = friends["data"];
  if (!data.isArray()) return true;
  for (const Json& entry : data.AsArray()) {
    // Entries without an id don't use up the limit. The total is read separately, so it may exceed
    // the size of this list.
    if (user.UserFriends.size() >= kMaxFriends) break;
    if (!entry.isObject() || IsBlank(TextOf(entry, "id"))) continue;
    user.UserFriends.push_back({TextOf(entry, "name"), TextOf(entry, "id")});
  }
  return true;
}

void FacebookSDKManager::Logout() {
  m_network->LogOut();
  // This alone makes IsLoggedIn false; the name and friends stay until a later profile replaces
  // them.
  m_user->UserID.clear();
}

void FacebookSDKManager::ShowRewardScreen() {
  const auto currency = m_currencyManager->GetCurrency(FirstLoginCurrencyReward());
  if (!currency) {
    LogError("[FacebookSDKManager].[ShowRewardScreen] No currency {0}.", FirstLoginCurrencyReward());
    return;
  }
  const std::string name = UserName();
  const std::string message = name.empty()
                                  ? m_i18n->Get("screen.settings.facebook.login_reward_message_facebook")
                                  : m_i18n->Get("screen.settings.facebook.login_reward_message", AsPlainText(name));
  // The texts are looked up here and localizeText is false below, so the screen's key fields carry
  // finished texts.
  const std::string title = m_i18n->Get("screen.settings.facebook.login_reward_title");
  const std::string button = m_i18n->Get("button.awesome");
  m_feedback->DoFeedback(m_lifetime.Guard([this, currency, title, message, button] {
    // The amount on the screen is the amount paid, whatever the settings say meanwhile.
    const double amount = RewardAmount();
    m_screenManager
        ->Open<RewardScreen>({.titleKey = title,
                              .descriptionKey = message,
                              .currencyData = &currency->currencyData(),
                              .currencyAmount = amount,
                              .confirmTextKey = button,
                              .localizeText = false,
                              .onConfirm = m_lifetime.Guard([this, amount] { Grant(amount); })})
        .KeepAlwaysOnTop();
  }));
  // Set as soon as the offer is queued, not when it is confirmed: a player who quits before
  // confirming finds it again at the next start, through the constructor.
  m_prefs->Set(FB_NEED_GATHER_REWARD, true);
  // Offering it is the first login's mark too: a login that ended in another player's save offers it only once.
  if (!IsLoggedInBefore()) m_prefs->Set(FB_LOGGED_BEFORE_KEY, true);
}

// Runs when the reward screen is confirmed. The pending flag lets it pay once, so a second call
// adds nothing. Both ways out call FinishedFeedback, to end what DoFeedback began in
// ShowRewardScreen.
void FacebookSDKManager::Grant(double amount) {
  // The amount and the cleared flag are written in one pass of the save: a kill keeps both or neither.
  if (!m_prefs->Get(FB_NEED_GATHER_REWARD, false)) return m_feedback->FinishedFeedback();
  const auto currency = m_currencyManager->GetCurrency(FirstLoginCurrencyReward());
  if (currency) currency->Add(amount);
  m_prefs->Set(FB_NEED_GATHER_REWARD, false);
  if (currency) {
    // Analytics gets the amount as a float, which is exact for whole numbers up to 16777216; the
    // currency itself was given the double.
    app().signalBus().Fire(OnAnalyticsSourceSignal{
        {currency->currencyData().id(), static_cast<float>(amount), AnalyticsItemType::Facebook, "facebook_login"}});
  }
  m_feedback->FinishedFeedback();
  if (currency)
    m_explosions->DoCurrencyExplosion(currency->currencyData().id(), app().renderer().screenSize() * 0.5f, amount);
}

}  // namespace qf::game
