/*
 * Shows the previous total and the value to add, then counts the total up to their sum after a
 * delay. The highlight starts on the added value and moves to the total when the count starts. The
 * OK button stays off until the count completes.
 */
#include "game/ui/dialogs/sums_screen.h"

#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/text.h"
#include "game/services/formats.h"

namespace qf::game {
namespace {

std::string Times(double value) { return "x" + ToDisplayableString(value, true); }

}  // namespace

void SumsScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_valueToAdd", m_valueToAdd);
  f("m_total", m_total);
  f("m_okButton", m_okButton);
  f("m_numberColor", m_numberColor);
  f("m_startDelay", m_startDelay);
  f("m_duration", m_duration);
}

void SumsScreen::Populate() {
  // Ends a count still running from an earlier showing, which would go on writing to the same
  // total.
  whileShown().End();
  m_okButton->SetActive(false);
  m_valueToAdd->SetText(Times(data().valueToAdd));
  m_total->SetText(Times(data().previousValue));
  Highlight(*m_valueToAdd, *m_total);

  // Writes only when the whole part grows: from 2 to 5, the text changes at 2, 3, 4 and 5.
  // Starting at -1 lets a total of 0 through.
  const auto showWholeSteps = [this, shown = std::make_shared<double>(-1)](double value) {
    if (std::floor(value) <= *shown) return;
    *shown = std::floor(value);
    m_total->SetText(Times(value));
  };
  const Tween count =
      app().tweens().Between(whileShown(), data().previousValue, data().postValue(), m_duration, showWholeSteps);
  count.SetDelay(m_startDelay).OnStart([this] { Highlight(*m_total, *m_valueToAdd); }).OnComplete([this] {
    // The last step may have been skipped: counting from 1.5 to 2.7, the text was last written at
    // about 2.
    m_total->SetText(Times(data().postValue()));
    m_okButton->SetActive(true);
  });
}

void SumsScreen::Highlight(Text& lit, Text& plain) const {
  lit.SetColor(m_numberColor);
  plain.SetColor({});
}

}  // namespace qf::game
