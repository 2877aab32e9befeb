#pragma once

#include "engine/scene/component.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

/// The player's answer to the phone's question whether the game may track them for adverts. Sent by `IDFARequester`
/// when the question was put to the player, not when the phone answers with an earlier answer.
struct OnIDFAResponse {
  bool Allowed = false;
};

/// The request to allow tracking for adverts. All of it is in its template.
class IDFAScreen final : public UIScreen {};

/// Asks the phone, when it starts, whether the game may track the player for adverts. Only iOS asks: on every other
/// platform the request is only logged.
class IDFARequester final : public Component {
 private:
  void OnStart() override;
};

/// Would space out showings of `IDFAScreen` before the phone's question. The schedule is switched off: the manager
/// switches its node off when it starts, and does nothing else.
class IDFAManager final : public Component {
 public:
  // The schedule's keys, which the remote settings and the device preferences may still name.
  static constexpr const char* kAmountDisplayedKey = "amount_idfa_displayed";
  static constexpr const char* kMaxPopupDisplayKey = "idfa_prompt_max_popup_display";
  static constexpr const char* kDisplayIntervalKey = "idfa_prompt_display_interval";
  static constexpr const char* kMinAdViewKey = "idfa_prompt_min_ad_view";

 private:
  void OnStart() override { node().SetActive(false); }
};

}  // namespace qf::game
