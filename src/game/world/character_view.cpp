/*
 * Creates a figure from a template on its spot, and passes later changes on to its sprite,
 * animator and particles. The sprite renderer is required, while a figure may lack the animator or
 * the particles, and calls that concern them then do nothing.
 */
#include "game/world/character_view.h"

#include "base/random.h"
#include "engine/application.h"
#include "engine/motion/animator.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/references.h"

namespace qf::game {

CharacterView& CharacterView::Create(const Template& figure, Node& spot, CharacterViewData data) {
  auto& view = figure.Instantiate<CharacterView>(spot);
  view.node().SetZ(data.Depth);
  view.m_spriteRenderer->SetFlipX(data.IsFlip);
  view.SetNewAvatar(data.Avatar);
  // Moved only after the depth, the flip and the avatar have been read from it, as the move may
  // leave the avatar empty.
  view.m_characterViewData = std::move(data);
  // So that a crowd does not breathe in step.
  if (view.m_animator) view.m_animator->SetSpeed(view.app().lookRandom().Range(0.85f, 1.15f));
  return view;
}

void CharacterView::Describe(Fields& f) {
  f("m_spriteRenderer", m_spriteRenderer);
  f("m_animator", m_animator);
  f("m_particleSystem", m_particleSystem);
}

SpriteRenderer& CharacterView::SpriteRender() const { return *m_spriteRenderer; }

void CharacterView::SetNewAvatar(SpriteRef sprite) { m_spriteRenderer->SetSprite(std::move(sprite)); }

void CharacterView::SetTrigger(std::string_view trigger) {
  if (m_animator) m_animator->SetTrigger(trigger);
}

void CharacterView::PlayHeroMoment() {
  if (m_particleSystem) m_particleSystem->Play();
  SetTrigger("HeroMomentTrigger");
}

}  // namespace qf::game
