#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace qf {

/// Makes the `<link=id>` spans of the text on its node answer taps.
class TextLinks : public Component, public IPointerHandler {
 public:
  /// Tells the link's id.
  Signal<const std::string&> onLink;

  [[nodiscard]] bool IsInteractable() const override;
  void OnPointerClick(const Pointer& pointer) override;

 protected:
  void OnCreated() override;
};

}  // namespace qf
