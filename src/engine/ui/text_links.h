#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace qf {

/// Makes the `<link=id>` spans of the text on its node answer taps.
class TextLinks : public Component, public IPointerHandler {
 public:
  /// Tells the link's id.
  [[nodiscard]] const Signal<const std::string&>& onLink() const { return m_onLink; }
  /// As a tap on that link does.
  void Follow(const std::string& id) { m_onLink.Emit(id); }

  [[nodiscard]] bool IsInteractable() const override;
  void OnPointerClick(const Pointer& pointer) override;

 protected:
  void OnCreated() override;

 private:
  Signal<const std::string&> m_onLink;
};

}  // namespace qf
