#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

struct SumsScreenData {
  double previousValue = 0;
  double valueToAdd = 0;
  /// Runs as the dialog starts to hide.
  Action onPostSums;

  [[nodiscard]] double postValue() const { return previousValue + valueToAdd; }
};

/// Counts a total up by what has been added to it.
class SumsScreen final : public UIScreenWith<SumsScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;
  void OnBeforeHide() override { CallIfSet(data().onPostSums); }
  void Highlight(Text& lit, Text& plain) const;

  Handle<Text> m_valueToAdd;
  Handle<Text> m_total;
  Handle<Node> m_okButton;
  Color m_numberColor;
  float m_startDelay = 0;
  float m_duration = 1;
};

}  // namespace qf::game
