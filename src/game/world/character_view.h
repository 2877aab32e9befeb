#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Animator;
class Particles;
class SpriteRenderer;
}  // namespace qf

namespace qf::game {

struct CharacterViewData {
  std::string CharacterId;
  std::string GeneratorId;
  SpriteRef Avatar;
  /// The lower is nearer.
  float Depth = 0;
  bool IsFlip = false;
};

/// One figure of a building's cast or crowd.
class CharacterView final : public Component {
 public:
  /// It stands on the spot, as its child.
  static CharacterView& Create(const Template& figure, Node& spot, CharacterViewData data);

  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& CharacterId() const { return m_characterViewData.CharacterId; }
  [[nodiscard]] SpriteRenderer& SpriteRender() const;

  void SetNewAvatar(SpriteRef sprite);
  /// Does nothing to a figure without an animator.
  void SetTrigger(std::string_view trigger);
  void PlayHeroMoment();

 private:
  Handle<SpriteRenderer> m_spriteRenderer;
  Handle<Animator> m_animator;
  Handle<Particles> m_particleSystem;

  CharacterViewData m_characterViewData;
};

}  // namespace qf::game
