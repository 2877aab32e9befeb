#pragma once

#include "base/fields.h"
#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "engine/scene/handle.h"
#include "engine/scene/node.h"
#include "engine/scene/references.h"
#include "engine/scene/routine.h"

namespace qf {

/// A piece of behaviour on a node. Its authored fields are those of `Describe`, and are set before any callback.
/// An exception ends the one callback and is logged.
class Component : public Record, public ContainerUser {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  void Describe(Fields& /*f*/) override {}

  [[nodiscard]] Node& node() const { return *m_node; }
  [[nodiscard]] Application& app() const { return m_node->app(); }
  /// The current scene's.
  [[nodiscard]] Container& container() const final;

  /// Ends when the component is destroyed.
  [[nodiscard]] Lifetime& lifetime() const { return m_lifetime; }
  /// Ends whenever the component is disabled or its node switched off.
  [[nodiscard]] Lifetime& whileEnabled() const { return m_whileEnabled; }

  [[nodiscard]] bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  /// Enabled, on an active node.
  [[nodiscard]] bool isRunning() const { return m_running; }

  /// Removes this component alone. It is disabled at once and freed at the end of the frame.
  void Destroy();
  [[nodiscard]] bool isDestroyed() const { return m_destroyed; }

  /// The routine is owned by `whileEnabled`.
  RoutineHandle StartRoutine(Routine routine) const;

 protected:
  /// Once, when its node is first active: inside the call that instantiates it, unless it is made switched off.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  /// Once, before its first frame.
  virtual void OnStart() {}
  virtual void OnDisabled() {}
  /// Only after `OnCreated`. Everything that goes with it still exists.
  virtual void OnDestroyed() {}
  /// These two reach every component on an active node.
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

 private:
  friend class Node;
  friend class Scenes;

  // Override these as usual. The defaults take the component off the list, so an idle one costs nothing.
  virtual void OnFixedStep() { m_wantsFixedStep = false; }
  virtual void OnFrame() { m_wantsFrame = false; }
  virtual void OnLateFrame() { m_wantsLateFrame = false; }

  void UpdateActivity();
  void NotifyDestroyed();
  void EndLifetimes();

  Node* m_node = nullptr;
  bool m_enabled = true;
  bool m_created = false;
  bool m_running = false;
  bool m_started = false;
  bool m_destroyed = false;
  bool m_wantsFixedStep = true;
  bool m_wantsFrame = true;
  bool m_wantsLateFrame = true;
  mutable Lifetime m_whileEnabled;
  mutable Lifetime m_lifetime;
};

/// A component of a scene's template that adds bindings to the scene's container, before any component is created.
class Installer : public Component {
 public:
  virtual void InstallBindings(Container& container) = 0;
};

using ComponentRegistry = TypeRegistry<Component>;

}  // namespace qf
