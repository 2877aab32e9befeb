#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace qf {

/// A trigger area the size of its node's rectangle, tested on the fixed step. It finds contacts and moves nothing.
/// The path between two steps counts, so a fast or long-delayed collider cannot jump over another.
class Collider : public Component {
 public:
  /// Told once when another collider comes into contact, to both of them.
  [[nodiscard]] const Signal<Collider&>& entered() const { return m_entered; }

 private:
  friend class Contacts;

  void OnEnabled() override;

  Signal<Collider&> m_entered;
  std::optional<Rect> m_lastArea;
  std::vector<Handle<Collider>> m_touching;
};

/// The colliders that are enabled.
class Contacts {
 public:
  void FixedStep();

 private:
  friend class Collider;

  std::vector<Handle<Collider>> m_colliders;
};

}  // namespace qf
