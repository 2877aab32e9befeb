/*
 * Drives the fight on screen through its phases: the title, a wait for a tap, the countdown with
 * its pauses, the time's-up message and the results. Show resets everything and starts the intro;
 * after that, taps, frames and the end of each attack move the phase on, and most handlers check
 * it first. Scores and rewards come from the controller, which must be set before the node becomes
 * active. Hiding the node returns the phase to Intro, whatever the fight was doing.
 */
#include "game/boss_fight/boss_fight_screen.h"

#include <cmath>

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/text.h"
#include "game/boss_fight/boss_fight_dialogs.h"
#include "game/boss_fight/boss_fight_screen_controller.h"
#include "game/boss_fight/boss_fight_signals.h"
#include "game/boss_fight/fighters.h"
#include "game/boss_fight/reward_view.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {
namespace {

constexpr double kMessageSeconds = 1;
// Shown both before the fight and during a pause, with a different prompt below it.
constexpr std::string_view kInstruction = "screen.boss_fight.dodge_from_the_attacks";

}  // namespace

void BossFightScreen::Describe(Fields& f) {
  f("m_fightContainer", m_fightContainer);
  f("m_actionContainer", m_actionContainer);
  f("m_fightHud", m_fightHud);
  f("m_modifiableText", m_modifiableText);
  f("m_timeText", m_timeText);
  f("m_bossFightText", m_bossFightText);
  f("m_promptText", m_promptText);
  f("m_infoButton", m_infoButton);
  f("m_exitButton", m_exitButton);
  f("m_jumpButton", m_jumpButton);
  f("m_duckButton", m_duckButton);
  f("m_claimRewardButton", m_claimRewardButton);
  f("m_hitAnimation", m_hitAnimation);
  f("m_bossFightEnemy", m_bossFightEnemy);
  f("m_bossFightPlayer", m_bossFightPlayer);
  f("m_powerBar", m_powerBar);
  f("m_rewardContainer", m_rewardContainer);
  f("m_showdownPointsText", m_showdownPointsText);
  f("m_hurryTimer", m_hurryTimer);
  f("m_tickSound", m_tickSound);
  f("m_timesUpSound", m_timesUpSound);
  f("m_claimSound", m_claimSound);
}

BossFightEnemy& BossFightScreen::enemy() const { return *m_bossFightEnemy; }

BossFightPlayer& BossFightScreen::player() const { return *m_bossFightPlayer; }

void BossFightScreen::OnCreated() {
  // Bound to the press and not to the click, so a move starts as soon as the finger lands.
  m_jumpButton->SetPointerDownCallback([this] { OnControl(&BossFightPlayer::Jump); });
  m_duckButton->SetPointerDownCallback([this] { OnControl(&BossFightPlayer::Duck); });
  lifetime() += m_claimRewardButton->onClick().Subscribe([this] { Claim(); });
  lifetime() += m_exitButton->onClick().Subscribe([this] {
    node().SetActive(false);
    m_audioManager->PlayOverallMusic();
    m_audioManager->PlayEnvironmentSound();
    CallOnce(m_onFinished);
  });
  lifetime() += m_infoButton->onClick().Subscribe([this] {
    // The HUD that holds this button stays visible while the time's-up message shows. A pause then
    // would put the phase back to Fighting on the next tap and end the fight a second time.
    if (IsBossFightEnded()) return;
    SetPaused(true);
    m_screenManager->Open<BossFightInfoScreen>();
  });
}

void BossFightScreen::OnDisabled() {
  // Hiding the screen during a pause would otherwise leave the time scale at 0 for the rest of the
  // game.
  if (std::exchange(m_phase, Phase::Intro) == Phase::Paused) app().time().SetTimeScale(1);
}

void BossFightScreen::Show(std::shared_ptr<BossFightScreenController> controller, StartBossFightSignal fight) {
  // Ends whatever still runs of an earlier fight.
  node().SetActive(false);
  m_bossFightScreenController = std::move(controller);
  m_onFinished = std::move(fight.onFinished);
  app().signalBus().Fire(OnScenaryChangeSignal{TOP_STRIP_COLOR, BOTTOM_STRIP_COLOR});

  const bool isDebug = m_bossFightScreenController->IsDebug();
  // A debug fight has a duration of 0 and counts up from it; a normal one counts down from its
  // full length.
  m_currentTime = m_duration = m_bossFightScreenController->DurationTime();
  m_playerHit = false;
  m_powerBar->Reset(m_bossFightScreenController->tiers());
  m_modifiableText->SetText(
      "x" + ToDisplayableString(m_bossFightScreenController->Modifier(), /*skipThousands=*/false, /*roundValue=*/true));
  for (BossFightTuner* tuner : node().FindAllInChildren<BossFightTuner>(Search::All)) tuner->Reset(isDebug);
  for (const auto& points : m_showdownPointsTextsPool) points->SetData({});
  m_exitButton->node().SetActive(isDebug);
  m_fightHud->SetActive(false);
  m_fightContainer->SetActive(true);
  m_rewardContainer->node().SetActive(false);
  node().SetActive(true);

  m_bossFightEnemy->SetCharacterId(std::move(fight.enemyId));
  m_bossFightPlayer->SetCharacterId(std::move(fight.playerId));
  // Opened without SetPaused, so the intro goes on beneath the instructions.
  if (BossFightInfoScreen::IsFirstTime(app().preferences())) m_screenManager->Open<BossFightInfoScreen>();
  StartRoutine(Intro());
}

// Switches the text's parent node, so the background and the prompt come and go with the message.
void BossFightScreen::Say(std::string_view key, std::string_view promptKey) {
  Node& message = *m_bossFightText->node().parent();
  // Each message makes its own entrance.
  message.SetActive(false);
  if (key.empty()) return;
  m_bossFightText->SetText(m_i18n->Get(key));
  m_promptText->node().SetActive(!promptKey.empty());
  if (!promptKey.empty()) m_promptText->SetText(m_i18n->Get(promptKey));
  message.SetActive(true);
}

Routine BossFightScreen::Intro() {
  Say("screen.boss_fight.title");
  co_await Seconds(kMessageSeconds);
  Say(kInstruction, "screen.boss_fight.tap_to_start");
  // Taps are ignored until here, so the title cannot be skipped.
  m_phase = Phase::Ready;
}

// Intro, Fighting and Ending ignore a tap.
void BossFightScreen::OnTap() {
  if (m_phase == Phase::Ready) {
    BeginFight();
  } else if (m_phase == Phase::Paused) {
    SetPaused(false);
    m_audioManager->ResumeOverallMusic();
  } else if (m_phase == Phase::Results) {
    m_rewardContainer->ForceEndAnimation();
  }
}

// Outside the fight, the jump and duck buttons act as a tap anywhere. The press that starts or
// resumes the fight therefore does not also move the player.
void BossFightScreen::OnControl(void (BossFightPlayer::*move)()) {
  if (m_phase == Phase::Fighting) {
    (player().*move)();
  } else {
    OnTap();
  }
}

void BossFightScreen::BeginFight() {
  m_phase = Phase::Fighting;
  Say({});
  m_fightHud->SetActive(true);
  m_timeText->SetText(ToText(m_duration, "00"));
  m_bossFightMiddleCame = false;
  // Starts at the full length so that the first frame does not tick: at 30 seconds, both the shown
  // and the previous number are 30.
  m_previousTime = ClampCast<int>(m_duration);
  m_bossFightEnemy->StartFight();
  m_audioManager->PlayBossfightMusic();
}

// The phase stops the countdown in OnFrame, the time scale stops what runs in game time, and the
// fighters' animators are switched on their own. All three must change together.
void BossFightScreen::SetPaused(bool paused) {
  m_phase = paused ? Phase::Paused : Phase::Fighting;
  app().time().SetTimeScale(paused ? 0 : 1);
  SetFightersMoving(!paused);
  // On resuming, the empty key hides the message and the prompt key is not used.
  Say(paused ? kInstruction : "", "screen.boss_fight.tap_to_resume");
}

void BossFightScreen::SetFightersMoving(bool moving) {
  m_bossFightEnemy->ProjectileAnimatorActivate(moving);
  m_bossFightPlayer->animator().SetEnabled(moving);
}

// The absolute value serves both directions: 12 left of 30 gives 18, and a debug fight at 12 with
// duration 0 gives 12.
float BossFightScreen::TimeSpendInFight() const { return static_cast<float>(std::abs(m_currentTime - m_duration)); }

// Not zero, so CountDown still runs once more and can send the middle signal if it has not gone
// out yet. In a debug fight, this only sets the elapsed time.
void BossFightScreen::ForceFinish() { m_currentTime = 0.05; }

void BossFightScreen::OnFrame() {
  if (m_phase != Phase::Fighting) return;
  if (m_bossFightScreenController->IsDebug()) {
    m_timeText->SetText(ToText(std::floor(m_currentTime), "00"));
    m_currentTime += app().time().deltaTime();
  } else if (m_currentTime > 0) {
    CountDown();
  } else {
    // EndFight leaves the Fighting phase before its first wait, so later frames do not start it
    // again.
    StartRoutine(EndFight());
  }
}

void BossFightScreen::CountDown() {
  // With 30 seconds, the signal goes out on the first frame at 15 or less; the flag keeps it to
  // one for each fight.
  if (m_currentTime <= m_duration / 2 && !std::exchange(m_bossFightMiddleCame, true)) {
    app().signalBus().Fire(OnBossFightMiddleSignal{m_bossFightScreenController->content()});
  }
  // Rounded up, so 4.2 seconds show as 05 and 00 does not appear while time is left.
  const int shown = ClampCast<int>(std::ceil(m_currentTime));
  m_timeText->SetText(ToText(shown, "00"));
  // Ticks once for each number, on the frame where it changes: with the limit at 5, going from
  // 5.01 to 4.99 turns 6 into 5 and ticks.
  if (shown < std::exchange(m_previousTime, shown) && shown <= m_hurryTimer) {
    m_audioManager->PostEvent(m_tickSound);
    PunchScale(m_timeText->node(), {0.4f, 0.4f}, {.vibrato = 3});
  }
  // Stopping at exactly 0 makes the next frame take the ending branch.
  m_currentTime = std::max(m_currentTime - app().time().deltaTime(), 0.0);
}

void BossFightScreen::OnPlayerHit() {
  // Kept until the attack finishes, so several hits in one attack cost only that attack's points.
  m_playerHit = true;
  m_hitAnimation->SetTrigger("Hit");
}

// Every attack finished before the end is counted, but only one without a hit scores. The flag is
// cleared on reading, ready for the next attack.
void BossFightScreen::OnAttackFinished() {
  if (IsBossFightEnded()) return;
  m_bossFightScreenController->OnBossAttack();
  if (std::exchange(m_playerHit, false)) return;
  const double points = m_bossFightScreenController->OnScore();
  // Must follow OnScore, which updates the tiers that the bar reads.
  m_powerBar->RefreshSliceRewardProgress(m_bossFightScreenController->tiers(), player().GetDuckAnimationTime());
  TakeFromPool(m_showdownPointsTextsPool, *m_showdownPointsText, *m_actionContainer)
      .SetData(ToDisplayableString(points, /*skipThousands=*/true));
}

Routine BossFightScreen::EndFight() {
  m_phase = Phase::Ending;
  SetFightersMoving(false);
  m_timeText->SetText("00");
  Say("screen.boss_fight.times_up");
  m_audioManager->PostEvent(m_timesUpSound);
  co_await Seconds(kMessageSeconds);

  m_phase = Phase::Results;
  Say({});
  m_fightHud->SetActive(false);
  m_fightContainer->SetActive(false);
  m_rewardContainer->node().SetActive(true);
  const BossFightTiers& tiers = m_bossFightScreenController->tiers();
  m_rewardContainer->PopulateBossFightGroup(tiers.groups());
  // The rewards are granted here, before the player claims them. Ascend also fills the result that
  // Climb reads on the next line, so the two cannot change places.
  m_bossFightScreenController->Ascend();
  m_rewardContainer->Climb(tiers.CurrentAscensionRewardGroupId(), m_bossFightScreenController->RewardResult());
}

void BossFightScreen::Claim() {
  node().SetActive(false);
  m_audioManager->PostEvent(m_claimSound);
  m_audioManager->PlayOverallMusic();
  // The callback may start another fight.
  const auto controller = m_bossFightScreenController;
  // The local pointer keeps the controller alive if the callback replaces the member through Show.
  // The stored callback is emptied before the call, so it cannot run twice.
  controller->ShowGachaScreen(std::exchange(m_onFinished, nullptr));
}

}  // namespace qf::game
