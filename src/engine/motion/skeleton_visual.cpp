/*
 * Dresses a figure made of nodes in a skin and moves it with one clip at a time. Skins and clips
 * are found by name, and the names in use are kept as fields. OnCreated applies both, and OnFrame
 * then advances the player.
 */
#include "engine/motion/skeleton_visual.h"

#include <algorithm>

#include "engine/application.h"

namespace qf {
namespace {

// The pointer is const or not as the list is, and points into the list, which must not change
// while it is used. The first match wins.
template <class List>
auto* FindNamed(List& list, std::string_view name) {
  const auto found = std::ranges::find_if(list, [name](const auto& entry) { return entry.name == name; });
  return found == list.end() ? nullptr : &*found;
}

}  // namespace

void SkeletonVisual::Skin::Part::Describe(Fields& f) {
  f("target", target);
  f("sprite", sprite);
}

void SkeletonVisual::Skin::Describe(Fields& f) {
  f("name", name);
  f("part", parts);
}

void SkeletonVisual::Describe(Fields& f) {
  f("root", m_root);
  f("skins", m_skins);
  f("clip", m_clips);
  f("skin", m_skin);
  f("animation", m_animation);
}

const SkeletonVisual::Skin* SkeletonVisual::FindSkin(std::string_view name) const { return FindNamed(m_skins, name); }
const Clip* SkeletonVisual::FindAnimation(std::string_view name) const { return FindNamed(m_clips, name); }

bool SkeletonVisual::SetSkin(std::string_view name) {
  const Skin* skin = FindSkin(name);
  if (!skin) return false;
  m_skin = skin->name;
  // Parts that the skin does not list keep their sprite and their active state.
  for (const Skin::Part& part : skin->parts) {
    part.target->SetSprite(part.sprite);
    part.target->node().SetActive(part.sprite != nullptr);
  }
  return true;
}

bool SkeletonVisual::SetAnimation(std::string_view name, bool loop) {
  Clip* clip = FindNamed(m_clips, name);
  if (!clip) return false;
  m_animation = clip->name;
  // Play alone would leave the old pose, and the new tracks would then remember it in place of the
  // set-up pose.
  m_player.Stop(true);
  m_player.Play(*clip, node(), loop);
  return true;
}

void SkeletonVisual::SetFlipX(bool flip) {
  // Sets the sign and does not toggle it: 0.8 flipped twice stays -0.8, and false brings back 0.8.
  m_root->SetScale({std::copysign(m_root->scale().x, flip ? -1.0f : 1.0f), m_root->scale().y});
}

void SkeletonVisual::OnCreated() {
  SetSkin(m_skin);
  // An animation chosen before creation is kept.
  if (!m_player.clip()) SetAnimation(m_animation, true);
}

void SkeletonVisual::OnFrame() {
  m_player.Advance(app().time().deltaTime(), [](std::string_view /*event*/) {});
}

}  // namespace qf
