/*
 * On iOS, requests the authorisation to track and logs the answer, then fires it on the signal bus
 * if the status was still undetermined beforehand; on other platforms it only logs.
 */
#include "game/ui/dialogs/idfa_screen.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "vendors/tracking.h"

namespace qf::game {

void IDFARequester::OnStart() {
  if (app().device().platform() != Platform::IOS) {
    return LogInfo("[IDFARequester] Tracking for adverts is asked for on iOS only.");
  }
  auto& tracking = container().Resolve<vendors::ITrackingAuthorization>();
  // Read before the request, because the answer changes the status. A player who allowed tracking
  // earlier gives false here, so the repeated answer is logged but not fired.
  const bool asked = tracking.status() == vendors::TrackingAuthorization::NotDetermined;
  LogInfo("[IDFARequester] Requesting the authorisation to track for adverts.");
  // The question outlives a change of scene; the next scene's requester then hears the answer, once.
  tracking.RequestTrackingAuthorization(lifetime().Guard([this, asked](vendors::TrackingAuthorization answer) {
    const bool allowed = answer == vendors::TrackingAuthorization::Authorized;
    LogInfo("[IDFARequester] Tracking for adverts: {0}", allowed ? "allowed" : "not allowed");
    if (asked) app().signalBus().Fire(OnIDFAResponse{allowed});
  }));
}

}  // namespace qf::game
