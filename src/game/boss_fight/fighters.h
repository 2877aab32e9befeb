#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Animator;
class Collider;
class Image;
class Slider;
class Text;
}  // namespace qf

// What moves in the arena. Timing and reach are authored: see the clips in templates/boss_fight/.
namespace qf::game {

class AssetService;
class AudioManager;
class BossFightScreen;
class SettingsManager;

/// A number from the remote settings, held by a slider that only a debug fight shows.
class BossFightTuner final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Takes the remote setting anew.
  void Reset(bool shown);
  [[nodiscard]] float value() const;

 private:
  void OnCreated() override;
  void ShowValue();

  std::string m_setting;
  float m_default = 0;
  std::string m_caption;
  Handle<Slider> m_slider;
  Handle<Text> m_text;
  Injected<SettingsManager> m_settingsReader{this};
};

/// One throw, from its wind-up to the frontier. It is free for another while its node is off.
class BossFightProjectile final : public Component {
 public:
  void Describe(Fields& f) override;

  void Throw(bool low, float speed);
  [[nodiscard]] bool isLow() const { return m_low; }
  [[nodiscard]] Image& image() const;
  [[nodiscard]] Animator& animator() const;

 private:
  Handle<Image> m_image;
  Handle<Animator> m_animator;
  bool m_low = false;
};

/// The line behind the player at which a throw ends.
class ColliderFrontier final : public Component {
 public:
  void SetFunctionAfterColission(std::function<void()> function) { m_function = std::move(function); }

 private:
  void OnCreated() override;

  std::function<void()> m_function;
};

class BossFightEnemy final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Also clears away what an earlier fight has left.
  void SetCharacterId(std::string id);
  /// Throws until the screen's fight has ended.
  void StartFight() { StartRoutine(AttackLoop()); }
  void ProjectileAnimatorActivate(bool on);
  [[nodiscard]] std::span<const Handle<BossFightProjectile>> projectiles() const { return m_projectileList; }

 private:
  /// A value that moves steadily from one number to another as the fight goes on.
  struct Ramp {
    Handle<BossFightTuner> initial;
    Handle<BossFightTuner> final;
    Handle<BossFightTuner> seconds;

    void Describe(Fields& f);
    [[nodiscard]] float At(float time) const;
  };

  void OnCreated() override;
  Routine AttackLoop();
  void Attack(float speed);
  void ShowAttackSprite();
  void ShowIdleSprite();

  std::string m_attackSound;
  std::string m_releaseSound;
  Handle<BossFightScreen> m_bossFightScreen;
  Handle<ColliderFrontier> m_colliderFrontier;
  Handle<Image> m_enemyImage;
  Handle<Animator> m_animator;
  TemplateRef m_projectileTemplate;
  Handle<Node> m_projectileParent;
  Ramp m_speed;
  Ramp m_delay;

  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  std::string m_characterId;
  std::vector<Handle<BossFightProjectile>> m_projectileList;
};

class BossFightPlayer final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetCharacterId(std::string id);
  // Neither starts during another move, or while the player reels from a hit.
  void Jump() { Move("Jump", *m_jumpSpeedInput, m_jumpSound); }
  void Duck() { Move("Duck", *m_duckSpeedInput, m_duckSound); }
  [[nodiscard]] float GetDuckAnimationTime() const { return m_duckSpeedInput->value(); }
  [[nodiscard]] Animator& animator() const;

 private:
  void OnCreated() override;
  void Move(std::string_view trigger, const BossFightTuner& speed, std::string_view sound);
  void OnHit();

  Handle<BossFightScreen> m_bossFightScreen;
  Handle<Image> m_playerImage;
  Handle<Animator> m_animator;
  Handle<Collider> m_collider;
  Handle<BossFightTuner> m_jumpSpeedInput;
  Handle<BossFightTuner> m_duckSpeedInput;
  std::string m_jumpSound;
  std::string m_duckSound;
  std::string m_hitSound;

  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  std::string m_characterId;
};

/// The points of one dodge, rising. It is free for another while its node is off.
class ShowdownPointsText final : public Component {
 public:
  static constexpr std::string_view POINTS_FORMAT = "+{0}";

  void Describe(Fields& f) override;
  /// An empty text hides it.
  void SetData(std::string_view points);

 private:
  void OnCreated() override;

  Handle<Text> m_showdownPointsText;
  Handle<Animator> m_animator;
};

/// The first of the pool whose node is off, or else a new one.
template <class Item>
Item& TakeFromPool(std::vector<Handle<Item>>& pool, const Template& source, Node& parent) {
  for (const Handle<Item>& item : pool) {
    if (!item->node().activeSelf()) return *item;
  }
  return *pool.emplace_back(&source.Instantiate<Item>(parent));
}

}  // namespace qf::game
