/*
 * Fills the neighbouring `Text` from `I18N` when the component is created, when its key is set and
 * after each change of the tables.
 */
#include "game/services/i18n_text.h"

#include "engine/render/text.h"
#include "game/services/i18n.h"

namespace qf::game {

void I18NText::OnCreated() {
  lifetime() += m_i18n->changed().Subscribe([this] { Show(); });
  Show();
}

void I18NText::Show() {
  Text* text = node().Get<Text>();
  // Without a key, the label keeps the text it has.
  if (!text || m_key.empty()) return;
  text->SetText(m_i18n->GetFormatted(m_key, std::vector<FormatArg>(m_parameters.begin(), m_parameters.end())));
}

}  // namespace qf::game
