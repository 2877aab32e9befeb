/*
 * Ties a building in the town to a generator of the current stage and keeps its art in step with
 * that generator. OnCreated finds the generator and its card, registers the panel by id and
 * subscribes to purchases and upgrades. Each relevant event calls UpdateRenderer, which replaces
 * the whole art with what FindArt picks for the present state.
 */
#include "game/world/generator_panel.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/entity_lookups.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {

void GeneratorPanel::Describe(Fields& f) {
  f("m_rendererContainer", m_rendererContainer);
  f("m_generatorSize", m_generatorSize);
}

std::string GeneratorPanel::GeneratorId() const {
  return m_generatorEntity ? m_generatorEntity->generatorData().id() : "";
}

void GeneratorPanel::OnCreated() {
  m_generatorEntity = FindGenerator();
  // Without a generator the panel is neither registered nor subscribed, and UpdateRenderer then
  // asks for the "unavailable" art.
  if (!m_generatorEntity) return;
  m_upgradeableCurrency = m_currencyManager->GetUpgradeableCurrency(GetUpgradeableCurrencyId(*m_generatorEntity));
  m_generatorPanelManager->GeneratorPanels.TryAdd(GeneratorId(), this);

  lifetime() += m_eventManager->Subscribe<cranwork::BuyGeneratorPlayerEvent>([this](const auto& event) {
    if (event.generatorEntity()->generatorData().id() == GeneratorId()) UpdateRenderer();
  });
  lifetime() += m_eventManager->Subscribe<cranwork::UpgradeCurrencyPlayerEvent>([this](const auto& event) {
    // An upgrade of any card associated with the generator redraws it, not only of the one in
    // m_upgradeableCurrency.
    const auto& cardIds = m_generatorEntity->generatorData()._associatedCurrencyIds;
    if (std::ranges::count(cardIds, event.upgradeableCurrency()->currencyData().id()) > 0) UpdateRenderer();
  });
}

GeneratorPtr GeneratorPanel::FindGenerator() const {
  auto matches = m_content->currentStage()->generatorEntities();
  // Data of another type than OrvikGeneratorData has no resource to compare and is dropped. If
  // several are left, the first is used after the error.
  std::erase_if(matches, [this](const GeneratorPtr& generator) {
    const auto* data = dynamic_cast<const OrvikGeneratorData*>(&generator->generatorData());
    return !data || data->_resource != GeneratorName();
  });
  if (matches.size() > 1) {
    LogError("[GeneratorPanel.Awake]: There are more than one generator on the same stage with the resource '{0}'",
             GeneratorName());
  }
  return matches.empty() ? nullptr : matches.front();
}

void GeneratorPanel::UpdateRenderer() {
  // The old art goes first, so when FindArt returns nothing the container stays empty.
  m_rendererContainer->DestroyChildren();
  if (const TemplateRef art = FindArt()) art->Instantiate(*m_rendererContainer);
}

TemplateRef GeneratorPanel::FindArt() const {
  const auto artOf = [this](std::string_view state) {
    return m_assetManager->GetAsset<Template>(Format(GENERATOR_RENDERER_TEMPLATE_PATH, GeneratorName(), state));
  };
  if (!m_generatorEntity) return artOf("unavailable");
  if (!m_generatorEntity->IsBought()) return artOf("locked");
  // Not every level needs its own art: at level 3 with art for 0 and 2 only, level_3 fails and
  // level_2 is shown. Without a card only level_0 is tried.
  for (int level = m_upgradeableCurrency ? m_upgradeableCurrency->level() : 0; level >= 0; --level) {
    if (TemplateRef art = artOf(Format("level_{0}", level))) return art;
  }
  return nullptr;
}

}  // namespace qf::game
