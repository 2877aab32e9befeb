/*
 * Decides whether the player may be asked for a review, and runs the in-game flow as a routine
 * that first requests it and then launches it, waiting for each. Every way out of that routine
 * passes through `FinishAskingReview`, which frees the manager for the next review and answers the
 * caller. The store page takes no part in this state.
 */
#include "game/account/app_review_manager.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/net/url.h"
#include "game/services/device_prefs.h"
#include "game/services/settings_manager.h"
#include "vendors/review_flow.h"

namespace qf::game {
namespace {

std::string_view NameOf(vendors::ReviewErrorCode code) {
  switch (code) {
    case vendors::ReviewErrorCode::NoError: return "NoError";
    case vendors::ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case vendors::ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    case vendors::ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
  }
  return "Unknown";
}

}  // namespace

AppReviewManager::AppReviewManager(Container& container) : Injectable(container) {
  auto* flow = container.TryResolve<vendors::IReviewFlow>();
  // A flow that is bound but not available counts as none, and `AskReview` then answers false.
  if (flow && flow->IsAvailable()) m_reviewManager = flow;
}

bool AppReviewManager::ShouldAskForReview() const {
  const std::string code = DevicePrefsUtility(app().preferences()).GetUserISOCurrencyCode("");
  const std::string blocked = ToLower(m_settings->Get("inapp_review_blocked_currencies", ""));
  LogInfo("[AppReviewManager].[ShouldAskForReview] User currency is: {0} and blocked currencies are: {1}", code,
          blocked);
  // With no known currency or no blocked list there is nothing to compare, so the player may be
  // asked.
  if (code.empty() || blocked.empty()) return true;
  for (const std::string& entry : Split(blocked, ',')) {
    // An entry matches when it contains the code, so blanks around the commas do no harm: " usd"
    // still blocks "usd".
    if (!entry.empty() && entry.find(code) != std::string_view::npos) return false;
  }
  return true;
}

void AppReviewManager::AskReviewInApp(std::function<void(bool result)> onProcessFinished) {
  if (m_askingReview) {
    LogError(
        "[AppReviewManager].[AskReviewInApp] Already waiting for a review process to finish or attempted to show in "
        "editor.");
    // Only the newcomer is refused; the callback of the running review stays in place.
    if (onProcessFinished) onProcessFinished(false);
    return;
  }
  m_onProcessFinished = std::move(onProcessFinished);
  // Set before the start: if the routine ran to its end inside `Start`, setting it afterwards
  // would leave the manager busy for good.
  m_askingReview = true;
  app().routines().Start(m_lifetime, AskReview());
}

Routine AppReviewManager::AskReview() {
  if (!m_reviewManager) co_return FinishAskingReview(false);
  const auto request = m_reviewManager->RequestReviewFlow();
  co_await Until([request] { return request->done; });
  // The info is dereferenced below, so its absence ends the review even without an error; the log
  // then says "NoError".
  if (request->error != vendors::ReviewErrorCode::NoError || !request->info) {
    LogError("[{0}].[{1}].[{2}.Error] = {3}", "AppReviewManager", "AskReviewAndroid", "requestFlowOperation",
             NameOf(request->error));
    co_return FinishAskingReview(false);
  }
  const auto launch = m_reviewManager->LaunchReviewFlow(*request->info);
  co_await Until([launch] { return launch->done; });
  if (launch->error != vendors::ReviewErrorCode::NoError) {
    LogError("[{0}].[{1}].[{2}.Error] = {3}", "AppReviewManager", "AskReviewAndroid", "launchFlowOperation",
             NameOf(launch->error));
    co_return FinishAskingReview(false);
  }
  // True means that the launch ended without an error, not that a review was written.
  FinishAskingReview(true);
}

void AppReviewManager::FinishAskingReview(bool result) {
  LogInfo("[{0}].[{1}] Ask review process finished with result: {2}", "AppReviewManager", "FinishAskingReview", result);
  // The flag is cleared and the callback taken out before the call, so the callback may itself ask
  // for another review.
  m_askingReview = false;
  if (auto onFinished = std::exchange(m_onProcessFinished, nullptr)) onFinished(result);
}

void AppReviewManager::AskReviewOnStorePage() {
  const std::string url = m_settings->Get("app_link_url", std::string(kDefaultAppLinkUrl));
  // The setting comes from the network: a scheme that would run something on the desktop is never opened.
  if (!IsWebUrl(url)) return LogError("[AppReviewManager].[AskReviewOnStorePage] Not a web address: {0}", url);
  app().device().OpenUrl(url);
}

}  // namespace qf::game
