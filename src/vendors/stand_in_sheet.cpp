/*
 * Shows a yes-or-no sheet that lives across scenes and reports one answer, from a button or the
 * back key, to the callback given to Show, then destroys itself.
 */
#include "vendors/stand_in_sheet.h"

#include "engine/application.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"

namespace qf::vendors {

// The caller must go on to Show: until then there is no callback, and taps and the back key do
// nothing.
StandInSheet& StandInSheet::Open(Application& app, std::string_view templateName) {
  auto& sheet = Template::Named(app, templateName)->Instantiate<StandInSheet>(app.scenes().root());
  sheet.node().KeepAcrossScenes();
  return sheet;
}

void StandInSheet::Describe(Fields& f) {
  f("m_title", m_title);
  f("m_terms", m_terms);
  f("m_acceptButton", m_acceptButton);
  f("m_cancelButton", m_cancelButton);
}

void StandInSheet::OnCreated() {
  lifetime() += m_acceptButton->onClick().Subscribe([this] { Answer(true); });
  lifetime() += m_cancelButton->onClick().Subscribe([this] { Answer(false); });
}

void StandInSheet::Show(std::string_view title, std::string_view terms, OnAnswer onAnswer) {
  m_onAnswer = std::move(onAnswer);
  m_frameShown = app().time().frameCount();
  m_title->SetText(title);
  m_terms->SetText(terms);
  // Laid out at once, so that it can be tapped in the frame in which it appears.
  RebuildLayout(node());
}

void StandInSheet::OnFrame() {
  if (app().input().backPressed() && app().time().frameCount() != m_frameShown) Answer(false);
}

void StandInSheet::Answer(bool accepted) {
  // Taking the callback out lets only the first answer through. It also moves it to a local, which
  // is still valid after the node that owned it is destroyed.
  auto onAnswer = std::exchange(m_onAnswer, nullptr);
  if (!onAnswer) return;
  node().Destroy();
  onAnswer(accepted);
}

}  // namespace qf::vendors
