#pragma once

#include <string>
#include <vector>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/motion/tween.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
}  // namespace qf

namespace qf::cranwork {
class GeneratorEntity;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class IGeneratorPanel;
class NotificationArrowManager;
class PardelCamera;

/// Something in the town that an arrow at the screen's edge may point at while it lies above or below the screen.
/// With `m_autoRegister` it registers while enabled.
class NotifierEntityData : public Component {
 public:
  void Describe(Fields& f) override;

  void Register();
  void Unregister();
  /// Whether the arrow may point at it now: its button is usable, or without one, it is shown.
  [[nodiscard]] virtual bool CanNotificate() const;
  [[nodiscard]] int Priority() const { return m_priority; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  int m_priority = 0;
  bool m_autoRegister = true;
  Injected<NotificationArrowManager> m_notificationArrowManager{this};
  Handle<Button> m_button;
  bool m_isButton = false;
};

/// A generator's button, which counts while its generator has a production state. It registers while enabled,
/// whatever `m_autoRegister` says.
class GeneratorStateButtonNotificationArrowListener : public NotifierEntityData {
 public:
  [[nodiscard]] bool CanNotificate() const override;

 protected:
  void OnCreated() override;
  void OnEnabled() override { Register(); }
  void OnDisabled() override { Unregister(); }
  /// None without a generator panel among the parents, or for a slot that the stage does not fill.
  [[nodiscard]] const cranwork::GeneratorEntity* generator() const;

 private:
  const IGeneratorPanel* m_generatorPanel = nullptr;
};

/// The automate button: counts while its generator can be automated.
class AutomateButtonNotificationArrowListener final : public GeneratorStateButtonNotificationArrowListener {
 public:
  [[nodiscard]] bool CanNotificate() const override;
};

/// The unlock button: counts while its generator can be bought.
class BuyGeneratorButtonNotificationArrowListener final : public GeneratorStateButtonNotificationArrowListener {
 public:
  [[nodiscard]] bool CanNotificate() const override;
};

/// Shows an arrow at the top or bottom edge while a registered target lies beyond it; a tap on the arrow flies the
/// town's camera to the target. There is one in the scene "Game", and it binds itself there.
class NotificationArrowManager final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override { container.BindInstance(*this); }

  /// Registering twice, or removing what is not registered, changes nothing.
  void AddNotificaterEntity(NotifierEntityData& target);
  void RemoveNotificaterEntity(NotifierEntityData& target);

  /// Of the latest frame; none while its arrow is hidden.
  [[nodiscard]] NotifierEntityData* upEntity() const { return m_upEntity.get(); }
  [[nodiscard]] NotifierEntityData* downEntity() const { return m_downEntity.get(); }

  /// How far the arrows swing, from the first time that one shows.
  [[nodiscard]] float punchAmount() const { return m_punchAmount; }

  /// One pass in list order: a target with a higher priority than all before it takes over, and otherwise the
  /// smallest |viewport y| wins. Ties keep the earlier one.
  template <class Target, class PriorityOf, class DistanceOf>
  static Target* Pick(const std::vector<Target*>& targets, PriorityOf priorityOf, DistanceOf distanceOf);

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnLateFrame() override;
  void StartPunches();
  [[nodiscard]] float PunchAmount() const;
  void OnArrowTapped(const Handle<NotifierEntityData>& target);
  [[nodiscard]] float ViewportY(const NotifierEntityData& target) const;

  Handle<Button> m_notificationArrowUp;
  Handle<Button> m_notificationArrowDown;
  float m_minVisibilityThreshold = 0;
  float m_maxVisibilityThreshold = 1;
  std::string m_notificationEventSound;
  float m_punchStrength = 50;
  /// Seconds.
  float m_punchDuration = 1;
  int m_punchVibrato = 10;
  Injected<PardelCamera> m_pardelCamera{this};
  Injected<AudioManager> m_audioManager{this};

  std::vector<Handle<NotifierEntityData>> m_allEntities;
  Handle<NotifierEntityData> m_upEntity;
  std::vector<NotifierEntityData*> m_upEntities;
  Handle<NotifierEntityData> m_downEntity;
  std::vector<NotifierEntityData*> m_downEntities;
  Tween m_upPunch;
  Tween m_downPunch;
  /// Both arrows swing by it, the upper one up and the lower one down; measured once.
  float m_punchAmount = 0;
  bool m_punchesStarted = false;
};

template <class Target, class PriorityOf, class DistanceOf>
Target* NotificationArrowManager::Pick(const std::vector<Target*>& targets, PriorityOf priorityOf,
                                       DistanceOf distanceOf) {
  Target* best = nullptr;
  int bestPriority = 0;
  double bestDistance = 1e18;
  for (Target* target : targets) {
    const int priority = priorityOf(*target);
    const double distance = distanceOf(*target);
    if (priority > bestPriority) {
      best = target;
      bestPriority = priority;
      bestDistance = distance;
    } else if (distance < bestDistance) {
      best = target;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace qf::game
