/*
 * Flips the player's buy-maximum setting on a tap and shows the current mode as the button's
 * label. The tap changes only the setting; the label, m_isMax and the analytics follow from the
 * change event, so they also follow a change made elsewhere.
 */
#include "game/ui/widgets/use_max_upgrade_button.h"

#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/game_events.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/player_settings.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr const char* MAX_BUTTON_ACTIVE_KEY = "button.max";
constexpr const char* MAX_BUTTON_INACTIVE_TEXT = "1x";
// Sent to analytics, while the label shows the translation under MAX_BUTTON_ACTIVE_KEY. The
// inactive text serves both.
constexpr const char* MAX_BUTTON_ACTIVE_TEXT = "Max";
constexpr const char* MAX_BUTTON_MIN_STAGE_ACTIVE = "max_button_min_stage";

}  // namespace

void UIGeneratorUseMaxUpgradeButton::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_text", m_text);
  f("m_soundEvent", m_soundEvent);
}

void UIGeneratorUseMaxUpgradeButton::OnCreated() {
  const int minStage = m_settings->Get(MAX_BUTTON_MIN_STAGE_ACTIVE, 1);
  // The index counts from zero. With a minimum of 3, index 1 is stage 2 and hides the button, and
  // index 2 shows it. A hidden button returns before it subscribes to anything.
  if (IsMainGame(m_content.get()) && m_content->currentStageIndex() + 1 < minStage) return node().SetActive(false);

  using Changed = SettingsUseMaxUpgradeChangedEvent;
  lifetime() += m_eventManager->Subscribe<Changed>([this](const Changed& changed) {
    ShowMode(changed.newValue);
    if (!m_content) return;
    m_analytics->SendMaxUpgradeButtonClickedEvent(*m_content, Changed::ACTION_NAME,
                                                  changed.newValue ? MAX_BUTTON_ACTIVE_TEXT : MAX_BUTTON_INACTIVE_TEXT);
  });
  lifetime() += m_button->onClick().Subscribe([this] {
    m_playerSettings->SetUseMaxUpgrade(!m_playerSettings->UseMaxUpgrade());
    m_audioManager->PostEvent(m_soundEvent);
  });
}

// The event tells only of changes, so the first label is read from the setting.
void UIGeneratorUseMaxUpgradeButton::OnStart() { ShowMode(m_playerSettings->UseMaxUpgrade()); }

void UIGeneratorUseMaxUpgradeButton::ShowMode(bool isMax) {
  m_isMax = isMax;
  m_text->SetText(isMax ? m_i18n->Get(MAX_BUTTON_ACTIVE_KEY) : MAX_BUTTON_INACTIVE_TEXT);
}

}  // namespace qf::game
