#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/motion/tween.h"
#include "engine/scene/component.h"

// Motion that is authored rather than coded. A preset is a file in content/resources/tweens/.
//
//     <EasyTweenScaleComponent m_preset="pop_in"/>
//     <EasyTweenFadeComponent StartAlpha="0" EndAlpha="1" SetStartValue="true" Duration="0.3"/>
namespace qf::game {

struct EasyTweenBaseData {
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool useAnimationCurve = false;
  /// The progress at evenly spaced times, from the start to the end.
  std::vector<float> animationCurve;
  /// Each waits `orderDelay` longer than the one of its kind that plays before it below the same parent.
  bool useChildOrder = false;
  float orderDelay = 0;
  bool setStartValue = false;
  bool loop = false;
  int loops = Tween::kForever;
  /// Only carried along: a run always restarts from its beginning.
  LoopType loopType = LoopType::Restart;

  void Describe(Fields& f);
};

struct EasyTweenFadeData : EasyTweenBaseData {
  float startAlpha = 0;
  float endAlpha = 1;

  void Describe(Fields& f);
};

/// Offsets from where the node stands.
struct EasyTweenPositionData : EasyTweenBaseData {
  Vec2 startPosition;
  Vec2 endPosition;

  void Describe(Fields& f);
};

struct EasyTweenRotationData : EasyTweenBaseData {
  float startRotation = 0;
  float endRotation = 0;

  void Describe(Fields& f);
};

struct EasyTweenScaleData : EasyTweenBaseData {
  Vec2 startScale{1, 1};
  Vec2 endScale{1, 1};

  void Describe(Fields& f);
};

/// Animates one property of its node, by default whenever the node is switched on.
class EasyTweenBase : public Component {
 public:
  void Describe(Fields& f) override;

  /// Starts a run, in place of any that is under way.
  virtual void Animate() = 0;
  /// Leaves the property where it is.
  void StopAndKillTween();

  [[nodiscard]] bool IsPlayOnAwake() const { return m_playOnAwake; }
  [[nodiscard]] bool IsPlaying() const { return m_isPlaying; }
  [[nodiscard]] const Signal<>& onCompleted() const { return m_onCompleted; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override { StopAndKillTween(); }

  /// Ends the last run, and puts the preset's record, if there is one, in place of `data`.
  template <class Data>
  void Prepare(Data& data);
  void Play(const EasyTweenBaseData& data, const Tween& tween, bool announce = true);

 private:
  [[nodiscard]] float GetDelay(const EasyTweenBaseData& data) const;

  bool m_playOnAwake = true;
  std::string m_preset;
  bool m_presetRead = false;
  bool m_isPlaying = false;
  Tween m_tween;
  Signal<> m_onCompleted;
};

/// The fields of its record stand directly on the component.
template <class Data>
class EasyTweenOf : public EasyTweenBase {
 public:
  void Describe(Fields& f) override {
    EasyTweenBase::Describe(f);
    m_data.Describe(f);
  }

 protected:
  Data m_data;
};

/// Fades the node's canvas group, which it adds when there is none.
class EasyTweenFadeComponent final : public EasyTweenOf<EasyTweenFadeData> {
 public:
  void Animate() override;
};

/// Removes itself from a node that has no sprite.
class EasyTweenFadeSpriteRendererComponent final : public EasyTweenOf<EasyTweenFadeData> {
 public:
  void Animate() override;
};

class EasyTweenPositionComponent final : public EasyTweenOf<EasyTweenPositionData> {
 public:
  void Describe(Fields& f) override;
  void Animate() override;

 private:
  void OnCreated() override { m_defaultPos = SettledPosition(); }
  [[nodiscard]] bool IsInterface() const;
  [[nodiscard]] Vec2 SettledPosition() const;

  /// Every run sets out from where the node first stood, so that runs do not drift.
  bool m_useOriginalPosition = false;
  std::optional<Vec2> m_defaultPos;
};

class EasyTweenRotationComponent final : public EasyTweenOf<EasyTweenRotationData> {
 public:
  void Animate() override;
};

class EasyTweenScaleComponent final : public EasyTweenOf<EasyTweenScaleData> {
 public:
  void Animate() override;
};

/// Starts the tweens that do not start by themselves. The first call of either kind decides which those are.
class EasyTweenGroup final : public Component {
 public:
  void Play() { PlayAll(false); }
  void PlayWithChildren() { PlayAll(true); }

 private:
  void PlayAll(bool withChildren);

  std::optional<std::vector<Handle<EasyTweenBase>>> m_components;
};

}  // namespace qf::game
