/*
 * Writes once, at start, which later stage brings the generator of the enclosing panel, or that
 * this season does not have it. The panel's generator name leads to an entity, the entity to a
 * stage, and that stage's place in the content's list is compared with the current one.
 */
#include "game/world/panel/available_text.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/render/text.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/i18n.h"
#include "game/world/generator_panel.h"

namespace qf::game {

void UIGeneratorAvailableText::OnStart() {
  const auto* panel = node().FindInParents<IGeneratorPanel>();
  const std::string stageId = FindStage(panel ? panel->GeneratorName() : "");
  const auto& stageIds = m_content->contentData()._stageIds;
  const auto stage = std::ranges::find(stageIds, stageId);
  // A stage that is unlisted, current or already past gets the plain text. With current index 1, a
  // stage at index 2 is announced by name, and one at index 1 is not.
  const bool comesLater = stage != stageIds.end() && stage - stageIds.begin() > m_content->currentStageIndex();

  Handle<Text>(node().Get<Text>())
      ->SetText(comesLater ? m_i18n->Get("unlock_at_season", m_i18n->Get(Format("stage.{0}.name", stageId)))
                           : m_i18n->Get("not_available_in_season"));
}

std::string UIGeneratorAvailableText::FindStage(const std::string& generatorName) const {
  const auto entities = m_staticDataManager->GetAllData<cranwork::GeneratorEntityData>();
  // Entities hold only the id of their generator data, so the name has to be matched through a
  // second lookup.
  const auto entity = std::ranges::find_if(entities, [&](const auto& candidate) {
    const auto generator = m_staticDataManager->GetData<OrvikGeneratorData>(candidate->_generatorDataId);
    return generator && generator->_resource == generatorName;
  });
  if (entity == entities.end()) {
    LogError("[UIGeneratorAvailableText.FindStage]: The generator '{0}' was not found", generatorName);
    return {};
  }
  for (const auto& stage : m_staticDataManager->GetAllData<cranwork::StageData>()) {
    if (std::ranges::count(stage->_generatorEntityIds, (*entity)->id()) > 0) return stage->id();
  }
  return {};
}

}  // namespace qf::game
