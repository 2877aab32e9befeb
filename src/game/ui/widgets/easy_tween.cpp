/*
 * Runs authored tweens of alpha, position, rotation and scale. Each `Animate` first calls
 * `Prepare`, which ends the last run and may replace the record with a preset, then applies the
 * start value and hands a tween to `Play`. `Play` adds the delay, ease and loops, and keeps the
 * playing flag that staggered siblings read from one another. Nothing may read the record before
 * `Prepare`, or a first run would mix old values with the preset's.
 */
#include "game/ui/widgets/easy_tween.h"

#include <numbers>

#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/layout.h"
#include "game/services/assets/resources.h"

namespace qf::game {
namespace {

// Interpolates between the two nearest samples. For a curve of 0, 0.8, 1 at t = 0.75 the place is
// 1.5, so the result lies halfway between 0.8 and 1, at 0.9. A curve with fewer than two samples
// leaves the progress linear.
float Sample(const std::vector<float>& curve, float t) {
  if (curve.size() < 2) return t;
  const float place = t * static_cast<float>(curve.size() - 1);
  // The cap matters at t = 1, where the place is the last index and there is no sample after it.
  const std::size_t before = std::min(static_cast<std::size_t>(place), curve.size() - 2);
  return Lerp(curve[before], curve[before + 1], place - static_cast<float>(before));
}

// The angle of the node's x axis in the world, in degrees from -180 to 180, so whole turns are
// lost.
float WorldRotation(const Node& node) {
  const Vec2 right = node.worldTransform().xAxis;
  return std::atan2(right.y, right.x) * 180 / std::numbers::pi_v<float>;
}

}  // namespace

void EasyTweenBaseData::Describe(Fields& f) {
  f("Duration", duration);
  f("Delay", delay);
  f("Ease", ease);
  f("UseAnimationCurve", useAnimationCurve);
  f("AnimationCurve", animationCurve);
  f("UseChildOrder", useChildOrder);
  f("OrderDelay", orderDelay);
  f("SetStartValue", setStartValue);
  f("Loop", loop);
  f("Loops", loops);
  f("LoopType", loopType);
}

void EasyTweenFadeData::Describe(Fields& f) {
  f("StartAlpha", startAlpha);
  f("EndAlpha", endAlpha);
  EasyTweenBaseData::Describe(f);
}

void EasyTweenPositionData::Describe(Fields& f) {
  f("StartPosition", startPosition);
  f("EndPosition", endPosition);
  EasyTweenBaseData::Describe(f);
}

void EasyTweenRotationData::Describe(Fields& f) {
  f("StartRotation", startRotation);
  f("EndRotation", endRotation);
  EasyTweenBaseData::Describe(f);
}

void EasyTweenScaleData::Describe(Fields& f) {
  f("StartScale", startScale);
  f("EndScale", endScale);
  EasyTweenBaseData::Describe(f);
}

void EasyTweenBase::Describe(Fields& f) {
  f("m_playOnAwake", m_playOnAwake);
  f("m_preset", m_preset);
}

void EasyTweenBase::OnEnabled() {
  if (m_playOnAwake) Animate();
}

void EasyTweenBase::StopAndKillTween() {
  m_isPlaying = false;
  m_tween.Kill();
}

template <class Data>
void EasyTweenBase::Prepare(Data& data) {
  StopAndKillTween();
  // The preset is loaded for the first run and then kept. It replaces the whole record, including
  // values described on the component itself.
  if (m_preset.empty() || m_presetRead) return;
  data = LoadResource<Data>(app(), "tweens/" + m_preset);
  m_presetRead = true;
}

void EasyTweenBase::Play(const EasyTweenBaseData& data, const Tween& tween, bool announce) {
  // Must be set before `GetDelay`, which counts this tween among those that are playing.
  m_isPlaying = true;
  m_tween = tween.SetOwner(lifetime()).SetDelay(GetDelay(data)).SetEase(data.ease);
  // Replaces the ease set above. The curve is copied into the tween, so a later change to the
  // record does not reach a run under way.
  if (data.useAnimationCurve) m_tween.SetEase([curve = data.animationCurve](float t) { return Sample(curve, t); });
  if (data.loop) m_tween.SetLoops(data.loops);
  m_tween.OnComplete([this, announce] {
    // Cleared before the signal, so that a listener may call `Animate` again without its new run
    // being marked as stopped.
    m_isPlaying = false;
    if (announce) m_onCompleted.Emit();
  });
}

float EasyTweenBase::GetDelay(const EasyTweenBaseData& data) const {
  if (!data.useChildOrder) return data.delay;
  float place = 0;
  for (const EasyTweenBase* other : node().parent()->FindAllInChildren<EasyTweenBase>()) {
    // Counts this tween too, as its flag is already set. With a delay of 0.2 and an order delay of
    // 0.1, the first waits 0.3 and the second 0.4. Siblings of another type, or not playing yet,
    // add nothing.
    if (other->m_isPlaying && typeid(*other) == typeid(*this)) ++place;
    if (other == this) return data.delay + data.orderDelay * place;
  }
  return data.delay - data.orderDelay;
}

void EasyTweenFadeComponent::Animate() {
  Prepare(m_data);
  auto& group = node().GetOrAdd<CanvasGroup>();
  // Applied at once rather than after the delay, so the node already shows its start value while
  // it waits.
  if (m_data.setStartValue) group.SetAlpha(m_data.startAlpha);
  Play(m_data, TweenAlpha(group, m_data.endAlpha, m_data.duration));
}

void EasyTweenFadeSpriteRendererComponent::Animate() {
  auto* sprite = node().Get<SpriteRenderer>();
  if (!sprite) return Destroy();
  Prepare(m_data);
  if (m_data.setStartValue) sprite->SetAlpha(m_data.startAlpha);
  Play(m_data, TweenAlpha(*sprite, m_data.endAlpha, m_data.duration));
}

void EasyTweenPositionComponent::Describe(Fields& f) {
  EasyTweenOf::Describe(f);
  f("m_useOriginalPosition", m_useOriginalPosition);
}

bool EasyTweenPositionComponent::IsInterface() const { return Canvas::RootOf(node()) != nullptr; }

Vec2 EasyTweenPositionComponent::SettledPosition() const {
  if (!IsInterface()) return node().worldPosition();
  // The layout may not have placed the node yet, so it is rebuilt before the position is read. The
  // search starts at the parent because a layout on the node itself arranges its children, not the
  // node.
  if (auto* layout = node().parent()->FindInParents<Layout>()) RebuildLayout(layout->node());
  return node().position();
}

void EasyTweenPositionComponent::Animate() {
  Prepare(m_data);
  const Vec2 current = SettledPosition();
  // Both offsets count from this base. From a base of (100, 0), a start of (0, -50) and an end of
  // (0, 0) move the node from (100, -50) to (100, 0). The current position stands in while no
  // original one has been recorded.
  const Vec2 base = m_useOriginalPosition ? m_defaultPos.value_or(current) : current;
  const Vec2 start = m_data.setStartValue ? base + m_data.startPosition : base;
  if (IsInterface()) {
    node().SetPosition(start);
    Play(m_data, TweenPosition(node(), base + m_data.endPosition, m_data.duration));
  } else {
    // In the world a run ends unannounced.
    node().SetWorldPosition(start);
    Play(m_data, TweenWorldPosition(node(), base + m_data.endPosition, m_data.duration), false);
  }
}

void EasyTweenRotationComponent::Animate() {
  Prepare(m_data);
  if (m_data.setStartValue) node().SetRotation(m_data.startRotation - WorldRotation(*node().parent()));
  const auto turn = [this](float degrees) { node().SetRotation(degrees); };
  // The run takes its start angle from the record even when `setStartValue` is off, unlike the
  // other tweens.
  Play(m_data, app().tweens().Between(lifetime(), m_data.startRotation, m_data.endRotation, m_data.duration, turn));
}

void EasyTweenScaleComponent::Animate() {
  Prepare(m_data);
  if (m_data.setStartValue) node().SetScale(m_data.startScale);
  Play(m_data, TweenScale(node(), m_data.endScale, m_data.duration));
}

void EasyTweenGroup::PlayAll(bool withChildren) {
  // The list is gathered once, so tweens added below the node later are not started by this group.
  if (!m_components) {
    m_components.emplace();
    for (EasyTweenBase* tween : node().FindAllInChildren<EasyTweenBase>()) {
      if (withChildren || &tween->node() == &node()) m_components->emplace_back(tween);
    }
  }
  for (const auto& tween : *m_components) {
    // The handle is tested because a tween may have been destroyed since the list was made.
    if (tween && !tween->IsPlayOnAwake()) tween->Animate();
  }
}

}  // namespace qf::game
