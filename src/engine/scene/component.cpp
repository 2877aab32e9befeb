/*
 * Turns changes of a node or a component into callbacks. `UpdateActivity` compares the wanted
 * state with the recorded one and runs only what the difference calls for. Flags are set before
 * each callback, so a nested call does not repeat it.
 */
#include "engine/scene/component.h"

#include "engine/application.h"
#include "engine/scene/scenes.h"

namespace qf {

Container& Component::container() const { return app().scenes().container(); }

void Component::SetEnabled(bool enabled) {
  m_enabled = enabled;
  if (m_node) UpdateActivity();
}

void Component::Destroy() {
  if (std::exchange(m_destroyed, true)) return;
  app().scenes().DestroyLater(*this);
  UpdateActivity();
}

RoutineHandle Component::StartRoutine(Routine routine) const {
  return app().routines().Start(m_whileEnabled, std::move(routine));
}

void Component::UpdateActivity() {
  if (m_node->isActive() && !m_destroyed && !std::exchange(m_created, true)) RunContained([this] { OnCreated(); });

  // Worked out after `OnCreated`, which may have disabled or destroyed the component.
  const bool running = m_node->isActive() && m_enabled && !m_destroyed;
  if (std::exchange(m_running, running) == running) return;
  app().scenes().NoteStructureChange();
  if (running) {
    if (!m_started) app().scenes().StartLater(*this);
    RunContained([this] { OnEnabled(); });
  } else {
    // What `whileEnabled` owns ends before `OnDisabled` runs.
    m_whileEnabled.End();
    RunContained([this] { OnDisabled(); });
  }
}

void Component::NotifyDestroyed() {
  m_destroyed = true;
  UpdateActivity();
  if (std::exchange(m_created, false)) RunContained([this] { OnDestroyed(); });
}

void Component::EndLifetimes() {
  m_whileEnabled.End();
  m_lifetime.End();
}

}  // namespace qf
