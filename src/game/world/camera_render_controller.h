#pragma once

#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class Image;
class SpriteRenderer;
}  // namespace qf

namespace qf::game {

/// On a camera: dissolves two sprites into each other through coarse pixels, over and over.
class CameraRenderController final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;
  void OnStart() override { StartRoutine(Cycle()); }
  void OnLateFrame() override;
  void OnDestroyed() override;

  void BuildTexture();
  Routine Cycle();
  Tween Hide(SpriteRenderer& picture);
  Tween Show(SpriteRenderer& picture);
  void ShowOnly(const SpriteRenderer* picture);
  Tween TweenResolution(float from, float to, float seconds);

  /// 1 is the screen's own resolution.
  float m_resolutionMultiplier = 1;
  Handle<Image> m_target;
  Handle<SpriteRenderer> m_a;
  Handle<SpriteRenderer> m_b;
  float m_fade = 1;
  float m_min = 0.02f;
  float m_showTime = 1;
  Ease m_showEase = Ease::Linear;
  float m_hideTime = 1;
  Ease m_hideEase = Ease::Linear;

  float m_lastResolutionMultiplier = 0;
};

}  // namespace qf::game
