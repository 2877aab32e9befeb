/*
 * Runs the two dialogs around the boss fight: the confirmation that asks whether to end the stage,
 * and the three pages of instructions. The confirmation fills itself from the current stage and
 * sends an event when the player agrees. The instructions move through their pages by their own
 * buttons, and the last button stores a preference that keeps them from opening by themselves
 * before later fights.
 */
#include "game/boss_fight/boss_fight_dialogs.h"

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/boss_fight/boss_fight_signals.h"
#include "game/cards/character_upgrades.h"
#include "game/model/game_events.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"

namespace qf::game {
namespace {

// Only the presence of this key counts; its value is not read.
constexpr std::string_view kInstructionsSeen = "AlreadyPassedOnBossFightScreen";
// Counted from zero, so upgrades are offered from the third stage on.
constexpr int kFirstStageIndexWithUpgrades = 2;

}  // namespace

void BossFightConfirmationScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_overlay", m_overlay);
  f("m_titleText", m_titleText);
  f("m_storyText", m_storyText);
  f("m_tipText", m_tipText);
  f("m_doItButton", m_doItButton);
  f("m_cardView", m_cardView);
  f("m_upgradeButton", m_upgradeButton);
}

Button& BossFightConfirmationScreen::DoItButton() const { return *m_doItButton; }

void BossFightConfirmationScreen::OnInit() {
  OnClick(m_doItButton, [this] {
    Hide();
    m_eventManager->Send<AscensionConfirmedEvent>();
    m_overlay->SetActive(false);
  });
  // The service is used unchecked here, because Populate hides the button when there is none.
  OnClick(m_upgradeButton, [this] { m_upgrades->OpenUpgradeScreen(m_cardView->upgradeableCurrency()); });
}

void BossFightConfirmationScreen::Populate() {
  const int stageIndex = m_content->currentStageIndex();
  m_overlay->SetActive(true);
  // The index starts at zero and the title at one: stage index 0 is passed as 1.
  m_titleText->SetText(
      m_i18n->GetOrDefault(BOSS_FIGHT_CONFIRMATION_TITLE_KEY, EPISODE_COMPLETE_DEFAULT_KEY, stageIndex + 1));
  m_storyText->SetText(StageText(STORY_KEY));
  m_tipText->SetText(StageText(TIP_KEY));
  m_cardView->SetData({m_currencyManager->GetCurrency(UPGRADEABLE_CHARACTER_ID)});
  m_upgradeButton->node().SetActive(m_upgrades && stageIndex >= kFirstStageIndexWithUpgrades);
}

// For stage "s2", the story key becomes "screen.boss_fight_confirmation.story.s2" if the texts
// have it, and otherwise stays the plain key.
std::string BossFightConfirmationScreen::StageText(std::string_view key) const {
  const std::string own = Format("{0}.{1}", key, m_content->currentStageId());
  return m_i18n->Get(m_i18n->Has(own) ? std::string_view(own) : key);
}

bool BossFightInfoScreen::IsFirstTime(const Preferences& preferences) { return !preferences.HasKey(kInstructionsSeen); }

void BossFightInfoScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_duckContainer", m_duckContainer);
  f("m_jumpContainer", m_jumpContainer);
  f("m_powerContainer", m_powerContainer);
  f("m_duckButton", m_duckButton);
  f("m_jumpButton", m_jumpButton);
  f("m_okButton", m_okButton);
  f("m_duckButtonSound", m_duckButtonSound);
  f("m_jumpButtonSound", m_jumpButtonSound);
}

void BossFightInfoScreen::OnInit() {
  OnClick(m_duckButton, [this] { TurnTo(*m_jumpContainer, m_duckButtonSound); });
  OnClick(m_jumpButton, [this] { TurnTo(*m_powerContainer, m_jumpButtonSound); });
  OnClick(m_okButton, [this] {
    // Written only on this button, so instructions closed in another way open again before the
    // next fight.
    app().preferences().SetInt(kInstructionsSeen, 1);
    Hide();
  });
}

// The music is resumed by the tap that ends a pause in BossFightScreen; before a fight, BeginFight
// starts the fight music instead.
void BossFightInfoScreen::OnBeforeShow() {
  m_audioManager->PauseOverallMusic();
  TurnTo(*m_duckContainer);
}

// Fires at every closing, after a pause as well as after the first reading.
void BossFightInfoScreen::OnAfterHide() {
  app().signalBus().Fire(OnBossFightInstructionsCompletedSignal{cranwork::SharedFrom(&*m_content)});
}

// Pages are compared by address, so the argument must be one of the three containers; with another
// node, all three would be hidden.
void BossFightInfoScreen::TurnTo(const Node& page, std::string_view sound) {
  for (Node* each : {&*m_duckContainer, &*m_jumpContainer, &*m_powerContainer}) each->SetActive(each == &page);
  m_audioManager->PostEvent(sound);
}

}  // namespace qf::game
