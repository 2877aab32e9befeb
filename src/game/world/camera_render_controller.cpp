/*
 * Draws its camera into a texture that m_target shows, and makes the picture coarse or sharp
 * through the size of that texture. Cycle awaits the tweens of Hide and Show in turn, and these
 * change only m_resolutionMultiplier. OnLateFrame notices the new value and has the texture built
 * again.
 */
#include "game/world/camera_render_controller.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/references.h"

namespace qf::game {
namespace {

constexpr float kRestSeconds = 2;

}  // namespace

void CameraRenderController::Describe(Fields& f) {
  f("m_resolutionMultiplier", m_resolutionMultiplier);
  f("m_target", m_target);
  f("a", m_a);
  f("b", m_b);
  f("fade", m_fade);
  f("min", m_min);
  f("m_showTime", m_showTime);
  f("m_showEase", m_showEase);
  f("m_hideTime", m_hideTime);
  f("m_hideEase", m_hideEase);
}

void CameraRenderController::OnCreated() {
  ShowOnly(nullptr);
  BuildTexture();
}

void CameraRenderController::OnLateFrame() {
  // Spares the rebuild while the resolution rests. BuildTexture records the value it used, so the
  // two differ only after a tween has moved on.
  if (m_resolutionMultiplier != m_lastResolutionMultiplier) BuildTexture();
}

void CameraRenderController::OnDestroyed() {
  if (auto* camera = node().Get<Camera>()) camera->SetTarget(nullptr);
  if (m_target) m_target->SetSprite(nullptr);
}

void CameraRenderController::BuildTexture() {
  const Vec2 size = app().renderer().screenSize() * m_resolutionMultiplier;
  // At a multiplier of 0.02, a width of 1080 pixels becomes 21. The floor of 2 keeps a tiny
  // multiplier from asking for an empty texture.
  const SpriteRef texture =
      Sprite::RenderTarget(std::max(static_cast<int>(size.x), 2), std::max(static_cast<int>(size.y), 2));
  Handle(node().Get<Camera>())->SetTarget(texture);
  m_target->SetSprite(texture);
  m_lastResolutionMultiplier = m_resolutionMultiplier;
}

Routine CameraRenderController::Cycle() {
  for (;;) {
    co_await Hide(*m_a);
    co_await Show(*m_b);
    co_await Hide(*m_b);
    co_await Show(*m_a);
  }
}

Tween CameraRenderController::Hide(SpriteRenderer& picture) {
  ShowOnly(&picture);
  // The delay makes the fade end together with the resolution tween: with a hide time of 3 and a
  // fade of 1, it starts at 4 s and ends at 5, which is the rest of 2 plus 3.
  TweenAlpha(picture, 0, m_fade).SetDelay(m_hideTime - m_fade + kRestSeconds);
  return TweenResolution(1, m_min, m_hideTime).SetEase(m_hideEase).SetDelay(kRestSeconds);
}

Tween CameraRenderController::Show(SpriteRenderer& picture) {
  ShowOnly(&picture);
  TweenAlpha(picture, 1, m_fade);
  return TweenResolution(m_min, 1, m_showTime).SetEase(m_showEase);
}

void CameraRenderController::ShowOnly(const SpriteRenderer* picture) {
  for (const auto& each : {m_a, m_b}) each->node().SetActive(each.get() == picture);
}

Tween CameraRenderController::TweenResolution(float from, float to, float seconds) {
  return app().tweens().Between(lifetime(), from, to, seconds, [this](float now) { m_resolutionMultiplier = now; });
}

}  // namespace qf::game
