#pragma once

#include <limits>
#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class I18N;

struct ProcessingScreenData {
  static constexpr float kNever = std::numeric_limits<float>::max();

  /// The seconds after which it hides by itself.
  float hideDelay = kNever;
  /// Empty gives "Processing".
  std::string localizationKey;
};

/// Keeps the player waiting until its caller hides it.
class ProcessingScreen final : public UIScreenWith<ProcessingScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;
  Routine CycleEllipsis(std::string text);

  Handle<Text> m_text;
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
