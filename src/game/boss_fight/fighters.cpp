/*
 * Moves the two fighters, the throws between them and the texts for points. The enemy's loop reads
 * its speed and delay from the time spent in the fight, takes a projectile from the pool and
 * starts the same throw on it and on itself. The throw ends at the frontier, which frees the
 * projectile and tells the screen; a contact with the player's collider tells the screen of a hit.
 * Switching a node off is what returns it to its pool, and events in the clips choose the sprites.
 */
#include "game/boss_fight/fighters.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/random.h"
#include "engine/application.h"
#include "engine/motion/animator.h"
#include "engine/motion/collider.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/slider.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kAtRest = "Default State";

std::string_view ThrowName(bool low) { return low ? "AttackDown" : "AttackUp"; }

}  // namespace

void BossFightTuner::Describe(Fields& f) {
  f("m_setting", m_setting);
  f("m_default", m_default);
  f("m_caption", m_caption);
  f("m_slider", m_slider);
  f("m_text", m_text);
}

void BossFightTuner::OnCreated() {
  lifetime() += m_slider->onValueChanged().Subscribe([this](float) { ShowValue(); });
}

void BossFightTuner::Reset(bool shown) {
  const float setting = m_settingsReader->Get(m_setting, m_default);
  // The range is widened before the value is set, so that a remote number beyond the slider's own
  // limits still fits: limits of 0 to 2 and a setting of 3 give 0 to 3.
  m_slider->SetRange(std::min(m_slider->minValue(), setting), std::max(m_slider->maxValue(), setting));
  m_slider->SetValue(setting);
  ShowValue();
  node().SetActive(shown);
}

float BossFightTuner::value() const { return m_slider->value(); }

void BossFightTuner::ShowValue() { m_text->SetText(Format("{0}: {1:0.00}", m_caption, value())); }

void BossFightProjectile::Describe(Fields& f) {
  f("m_image", m_image);
  f("m_animator", m_animator);
}

Image& BossFightProjectile::image() const { return *m_image; }

Animator& BossFightProjectile::animator() const { return *m_animator; }

void BossFightProjectile::Throw(bool low, float speed) {
  m_low = low;
  // Being on also marks the projectile as taken, since `TakeFromPool` hands out items whose node
  // is off.
  node().SetActive(true);
  m_animator->SetSpeed(speed);
  m_animator->SetTrigger(ThrowName(low));
}

void ColliderFrontier::OnCreated() {
  lifetime() += node().GetOrAdd<Collider>().entered().Subscribe([this](Collider& other) {
    // Other colliders may cross the line and are ignored. A projectile is switched off and put
    // back at its origin before the callback runs, so by then it is free for the next throw.
    if (!other.node().Get<BossFightProjectile>()) return;
    other.node().SetActive(false);
    other.node().SetPosition({});
    if (m_function) m_function();
  });
}

void BossFightEnemy::Ramp::Describe(Fields& f) {
  f("initial", initial);
  f("final", final);
  f("seconds", seconds);
}

float BossFightEnemy::Ramp::At(float time) const {
  // From 1 to 2 over 60 seconds, a time of 15 gives a progress of 0.25 and so 1.25; from 60 on the
  // value stays 2. A length of 0 takes the second branch and never divides. The tuners are read at
  // each call, so a slider moved in a debug fight counts from the next throw.
  const float progress = time < seconds->value() ? time / seconds->value() : 1;
  return std::lerp(initial->value(), final->value(), progress);
}

void BossFightEnemy::Describe(Fields& f) {
  f("m_attackSound", m_attackSound);
  f("m_releaseSound", m_releaseSound);
  f("m_bossFightScreen", m_bossFightScreen);
  f("m_colliderFrontier", m_colliderFrontier);
  f("m_enemyImage", m_enemyImage);
  f("m_animator", m_animator);
  f("m_projectileTemplate", m_projectileTemplate);
  f("m_projectileParent", m_projectileParent);
  f("m_speed", m_speed);
  f("m_delay", m_delay);
}

void BossFightEnemy::OnCreated() {
  m_colliderFrontier->SetFunctionAfterColission([this] { m_bossFightScreen->OnAttackFinished(); });
  lifetime() += m_animator->OnEvent("Release", [this] {
    m_audioManager->PostEvent(m_releaseSound);
    ShowAttackSprite();
  });
  lifetime() += m_animator->OnEvent("Recover", [this] { ShowIdleSprite(); });
}

void BossFightEnemy::SetCharacterId(std::string id) {
  m_characterId = std::move(id);
  ShowIdleSprite();
  // Throws left in the air go back to the pool. The animators are then enabled again, in case
  // `ProjectileAnimatorActivate` had stopped them.
  for (const auto& projectile : m_projectileList) projectile->node().SetActive(false);
  ProjectileAnimatorActivate(true);
}

void BossFightEnemy::ProjectileAnimatorActivate(bool on) {
  for (const auto& projectile : m_projectileList) projectile->animator().SetEnabled(on);
}

Routine BossFightEnemy::AttackLoop() {
  const float timeToIdleSprite = m_settingsReader->Get("boss_fight_time_to_idle_sprite", 0.25f);
  while (!m_bossFightScreen->IsBossFightEnded()) {
    const float time = m_bossFightScreen->TimeSpendInFight();
    const float delay = m_delay.At(time);
    Attack(m_speed.At(time));
    co_await Seconds(timeToIdleSprite);
    ShowIdleSprite();
    // The delay runs from throw to throw, so the time already waited is taken off: a delay of 1
    // with 0.25 for the attack sprite leaves 0.75. The fight's end is looked at after this wait,
    // before another throw.
    co_await Seconds(std::abs(delay - timeToIdleSprite));
  }
}

void BossFightEnemy::Attack(float speed) {
  // Drawn once and used for both animators, which also get the same speed, so that the enemy's
  // gesture matches the throw in height and pace.
  const bool low = app().random().Range(0, 2) == 1;
  BossFightProjectile& projectile = TakeFromPool(m_projectileList, *m_projectileTemplate, *m_projectileParent);
  projectile.image().SetSprite(m_assetService->GetBossFightEnemyProjectileSprite(m_characterId));
  projectile.Throw(low, speed);
  m_animator->SetSpeed(speed);
  m_animator->SetTrigger(ThrowName(low));
  m_audioManager->PostEvent(m_attackSound);
  ShowAttackSprite();
}

void BossFightEnemy::ShowAttackSprite() {
  m_enemyImage->SetSprite(m_assetService->GetBossFightEnemyAttackSprite(m_characterId));
}

void BossFightEnemy::ShowIdleSprite() {
  m_enemyImage->SetSprite(m_assetService->GetBossFightEnemyIdleSprite(m_characterId));
}

void BossFightPlayer::Describe(Fields& f) {
  f("m_bossFightScreen", m_bossFightScreen);
  f("m_playerImage", m_playerImage);
  f("m_animator", m_animator);
  f("m_collider", m_collider);
  f("m_jumpSpeedInput", m_jumpSpeedInput);
  f("m_duckSpeedInput", m_duckSpeedInput);
  f("m_jumpSound", m_jumpSound);
  f("m_duckSound", m_duckSound);
  f("m_hitSound", m_hitSound);
}

Animator& BossFightPlayer::animator() const { return *m_animator; }

void BossFightPlayer::OnCreated() {
  // Ties each named clip event to a sprite getter. The character is looked up when the event
  // fires, so these subscriptions, made once, also serve a character set later.
  const auto showAt = [this](std::initializer_list<const char*> events, auto sprite) {
    for (const char* event : events) {
      lifetime() += m_animator->OnEvent(
          event, [this, sprite] { m_playerImage->SetSprite(std::invoke(sprite, *m_assetService, m_characterId)); });
    }
  };
  showAt({"EndJump", "EndDuck", "EndHit"}, &AssetService::GetBossFightPlayerIdleSprite);
  showAt({"StartJump"}, &AssetService::GetBossFightPlayerJumpSprite);
  showAt({"StartDuck", "StartHit"}, &AssetService::GetBossFightPlayerDuckSprite);
  lifetime() += m_collider->entered().Subscribe([this](Collider&) { OnHit(); });
}

void BossFightPlayer::SetCharacterId(std::string id) {
  m_characterId = std::move(id);
  m_playerImage->SetSprite(m_assetService->GetBossFightPlayerIdleSprite(m_characterId));
  m_animator->SetEnabled(true);
}

void BossFightPlayer::Move(std::string_view trigger, const BossFightTuner& speed, std::string_view sound) {
  // A press outside the rest state is dropped, not kept for later.
  if (m_animator->stateName() != kAtRest) return;
  m_animator->SetSpeed(speed.value());
  m_animator->SetTrigger(trigger);
  m_audioManager->PostEvent(sound);
}

// Unlike `Move`, this does not ask for the rest state: a hit can break into a jump or a duck.
void BossFightPlayer::OnHit() {
  m_bossFightScreen->OnPlayerHit();
  m_audioManager->PostEvent(m_hitSound);
  m_animator->SetTrigger("Hit");
}

void ShowdownPointsText::Describe(Fields& f) {
  f("m_showdownPointsText", m_showdownPointsText);
  f("m_animator", m_animator);
}

void ShowdownPointsText::OnCreated() {
  lifetime() += m_animator->OnEvent("OnAnimationEnd", [this] { node().SetActive(false); });
}

void ShowdownPointsText::SetData(std::string_view points) {
  // Points of "12" read "+12". An empty text switches the node off, which also frees it for the
  // pool.
  m_showdownPointsText->SetText(Format(POINTS_FORMAT, points));
  node().SetActive(!points.empty());
}

}  // namespace qf::game
