/*
 * Runs the button that offers a timed boost for watching an advert. OnCreated settles whether the
 * stage reached unlocks it, OnStart looks up the boosts, and OnFrame shows either the time left or
 * a mark that an advert is ready. A tap fires a signal with the boosts to open the advert screen,
 * or tells from which stage the button works.
 */
#include "game/world/boost_button_view.h"

#include "base/log.h"
#include "cranwork/economy/boost.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/services/adverts.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/widgets/buttons.h"
#include "game/world/world_signals.h"

namespace qf::game {

void BoostButtonView::Describe(Fields& f) {
  f("m_defaultBoostId", m_defaultBoostId);
  f("m_vipBoostId", m_vipBoostId);
  f("m_desaturateTvOffIcon", m_desaturateTvOffIcon);
  f("m_boostButtonIcon", m_boostButtonIcon);
  f("m_boostButtonContainer", m_boostButtonContainer);
  f("m_adsNotificationImage", m_adsNotificationImage);
  f("m_adsRemainingTime", m_adsRemainingTime);
  f("m_soundEvent", m_soundEvent);
}

Button& BoostButtonView::BoostAdButton() const { return *Handle<Button>(node().Get<Button>()); }

int BoostButtonView::firstStage() const { return m_settingsReader->Get(BOOST_AD_STAGE_KEY, 0); }

void BoostButtonView::OnCreated() {
  // OnFrame uses the advert manager without a check, so the node is switched off when there is
  // none.
  if (!m_advertiseManager) return node().SetActive(false);
  // Decided once, at creation. With a first stage of 3, index 1 is stage 2 and leaves the button
  // grey; outside the main game it is active at once.
  const bool active = !IsMainGame(m_content.get()) || m_content->currentStageIndex() + 1 >= firstStage();
  m_isBoostButtonActive = active;
  m_boostButtonIcon->SetSprite(m_assetService->GetBoostAdIcon(active));
  m_boostButtonIcon->SetColor(!active && m_desaturateTvOffIcon ? DESATURATE : Color{});
  m_boostButtonContainer->SetColor(active ? Color{} : GRAY);
}

void BoostButtonView::OnStart() {
  m_adsNotificationImage->node().SetActive(false);
  FindBoosts();
  OnOwnClick(*this, [this] { OnClick(); });
}

// Sorts the loaded boosts by id into the default slot, the VIP slot or `spare`. Of several with
// other ids the last one stays in `spare`, which is ignored in the main game.
void BoostButtonView::FindBoosts() {
  const bool inEvent = !IsMainGame(m_content.get());
  std::shared_ptr<cranwork::TimedBoost> spare;
  for (auto& boost : m_loaderService->LoadAllEntitiesOfType<cranwork::TimedBoost, cranwork::TimedBoostData>()) {
    const std::string& id = boost->boostData().id();
    (id == m_defaultBoostId ? m_defaultTimedBoost : id == m_vipBoostId ? m_vipTimedBoost : spare) = boost;
  }
  // A live event brings a boost of its own.
  if (spare && inEvent) m_defaultTimedBoost = spare;
  if (!m_defaultTimedBoost) LogError("[BoostButtonView][Start] Could not find TimedBoostData.");
  if (!m_vipTimedBoost) LogWarning("VIP timed boost not found!");
}

void BoostButtonView::OnFrame() {
  Millis remaining = m_defaultTimedBoost ? m_defaultTimedBoost->timeRemaining() : 0;
  // The VIP boost's time counts only when the default boost has none left.
  if (remaining == 0 && m_vipTimedBoost) remaining = m_vipTimedBoost->timeRemaining();

  m_adsRemainingTime->node().SetActive(remaining > 0);
  m_adsNotificationImage->node().SetActive(remaining == 0 && m_isBoostButtonActive && m_advertiseManager->IsAdReady());
  // Rewrites the text only when the time has changed. At zero the exchange is skipped and the old
  // value stays, which still matches the text in the hidden label.
  if (remaining > 0 && std::exchange(m_previousBoostTimeRemaining, remaining) != remaining) {
    m_adsRemainingTime->SetText(ToDisplayableDateTime(remaining, 2, true));
  }
}

void BoostButtonView::OnClick() {
  // A locked button still takes the tap, to name the stage that unlocks it, and plays no sound.
  if (!m_isBoostButtonActive) {
    m_floatingText->Create({m_i18N->Get(BOOST_BUTTON_BLOCKED_FLOATING_TEXT_FORMAT_KEY, firstStage())});
    return;
  }
  // Looks again, in case the boost was not among the loaded entities at the start.
  if (!m_defaultTimedBoost) FindBoosts();
  if (m_defaultTimedBoost) app().signalBus().Fire(OpenWatchAdScreenSignal{m_defaultTimedBoost, m_vipTimedBoost});
  // Takes the second entry if there are several and the first if there is just one.
  if (!m_soundEvent.empty()) m_audioManager->PostEvent(m_soundEvent[m_soundEvent.size() > 1 ? 1 : 0]);
}

}  // namespace qf::game
