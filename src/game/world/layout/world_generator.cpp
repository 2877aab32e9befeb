/*
 * Builds the town as one vertical column: the generators are grouped, each group is stacked as a
 * front, divisors and blocks, and the generators are instantiated in the blocks' slots. `m_y` is
 * the cursor that all of this shares: a piece is placed at it and then raises it by its height, so
 * the order of the calls is the order from the bottom up. The bottom map has to exist before the
 * collectors are stood on it. Two routines finish the work later: one sets the camera's bounds,
 * the other waits for the panels' UI and then announces the world.
 */
#include "game/world/layout/world_generator.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/camera.h"
#include "game/model/content_resources.h"
#include "game/model/game_signals.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/hero_moment.h"
#include "game/world/layout/bottom_map.h"
#include "game/world/layout/city_blocks.h"
#include "game/world/panel/ui_generator_panel.h"

namespace qf::game {
namespace {

/// How far a group, or any block of the plain category, reaches under the piece above it.
constexpr float kOverlap = 1;

float GetHeight(const Template& piece) {
  // The declared height wins over the measured one. Without a `StackedPiece` the sprites' box
  // decides, and a template with no sprites counts as the default rectangle.
  if (const auto* stacked = piece.prototype().Get<StackedPiece>()) return stacked->Height();
  return SpriteBounds(piece.prototype()).value_or(Rect{}).size().y;
}

/// 0 for a custom block.
int SizeOf(const TemplateRef& generator) {
  const auto* panel = generator->prototype().Get<GeneratorPanel>();
  return panel ? panel->GeneratorSize() : 0;
}

}  // namespace

void WorldGenerator::Describe(Fields& f) {
  f("m_initialY", m_initialY);
  f("m_pardelCamera", m_pardelCamera);
  f("m_top", m_top);
  f("m_worldObjectsTransform", m_worldObjectsTransform);
  f("m_bottomTransform", m_bottomTransform);
}

void WorldGenerator::Init() {
  // Without resources for this content the map names keep their defaults and the camera its
  // background. A colour that does not parse leaves the background alone too.
  if (const auto* resources = m_contentResourcesManager->GetContentResources(m_content->contentData().id())) {
    m_bottomMapResource = resources->_bottomMapResource;
    m_topMapResource = resources->_topMapResource;
    if (const auto color = Color::Parse(resources->_worldCameraColor)) m_pardelCamera->camera().SetBackground(*color);
  }

  std::vector<std::string> generatorIds;
  for (const auto& generator : m_content->currentStage()->generatorEntities()) {
    generatorIds.push_back(generator->generatorData().id());
  }
  GenerateWorld(generatorIds);
  GenerateCollectors();
}

void WorldGenerator::GenerateWorld(std::span<const std::string> generatorIds) {
  m_y = m_initialY;
  for (auto& [category, templates] : GroupGenerators(generatorIds)) CreateGroup(category, std::move(templates));

  // The cursor has passed every group by now, so the top map lands on the finished column.
  m_top->SetPosition({0, m_y});
  ListAsDivisor(m_assetService->GetTopMap(m_topMapResource)->Instantiate(*m_top));
  m_bottomMap = m_assetService->GetBottomMap(m_bottomMapResource)->Instantiate<game::BottomMap>(*m_bottomTransform);

  // Not `StartRoutine`: a tab that hides the town must not end these.
  app().routines().Start(lifetime(), UpdateBounds());
  app().routines().Start(lifetime(), CompleteWorld());
}

WorldGenerator::Groups WorldGenerator::GroupGenerators(std::span<const std::string> generatorIds) const {
  Groups groups;
  for (const auto& data : m_staticDataManager->GetDataForIds<OrvikGeneratorData>(generatorIds)) {
    const TemplateRef generator = m_assetService->GetGeneratorTemplate(data->_resource);
    if (!generator) {
      // A generator without a template or a panel is logged and left out; the rest of the town is
      // still built.
      LogError("[WorldGenerator.GenerateWorld]: The template for the generator '{0}' ({1}) was not found", data->id(),
               data->_resource);
    } else if (!generator->prototype().Get<GeneratorPanel>()) {
      LogError("[WorldGenerator.GenerateWorld]: The GeneratorPanel for '{0}' ({1}) was not found", data->id(),
               data->_resource);
    } else if (const TemplateRef block = m_worldManager->LoadCityBlockTemplate(data->_resource)) {
      // Generators hosted by the same custom block share its name as their key, and the path check
      // keeps that block from being stacked once for each of them.
      auto& group = groups[block->name()];
      if (std::ranges::count(group, block->path(), &Template::path) == 0) group.push_back(block);
    } else {
      // A whole block of the plain category gets a group under its own resource name, so its
      // front, divisor and single block are looked up by that name. Half blocks stay together
      // under the category, where they can be paired.
      const bool standsAlone =
          data->category() == OrvikGeneratorData::kNoCategory && SizeOf(generator) == GeneratorPanel::kWholeBlock;
      groups[standsAlone ? data->_resource : data->category()].push_back(generator);
    }
  }
  return groups;
}

void WorldGenerator::CreateGroup(const std::string& category, std::vector<TemplateRef> templates) {
  const TemplateRef front = m_assetService->GetCityBlockFront(category);
  const float frontHeight = GetHeight(*front);
  // A front without height gets no divisor beneath it.
  if (frontHeight > 0) CreateDivisor("");
  Stack(*front, frontHeight);

  const auto isHalf = [](const TemplateRef& generator) { return SizeOf(generator) == GeneratorPanel::kHalfBlock; };
  for (auto next = templates.begin(); next != templates.end();) {
    const TemplateRef current = *next++;
    // `next` is already past `current`, so a template never pairs with itself. With half A, whole
    // B and half C, A finds C, the swap makes the order A, C, B, and A and C share a dual block
    // before B gets a single one.
    const auto partner = isHalf(current) ? std::find_if(next, templates.end(), isHalf) : templates.end();
    // A custom block has no panel at its root, so its size is 0 and it never looks for a partner.
    // It is stacked without tenants.
    if (current->prototype().Get<CityBlock>()) {
      CreateCityBlock(category, current, {});
    } else if (SizeOf(current) == GeneratorPanel::kWholeBlock) {
      CreateCityBlock(category, m_assetService->GetCityBlockSingle(category), {current});
    } else if (partner != templates.end()) {
      // The template that the partner overtakes is met later, in the partner's place.
      std::iter_swap(next, partner);
      CreateCityBlock(category, m_assetService->GetCityBlockDual(category), {current, *next++});
    } else {
      // A half left without a partner still needs a dual block: the empty template takes the first
      // slot and the generator the second.
      CreateCityBlock(category, m_assetService->GetCityBlockDual(category),
                      {m_assetService->GetCityBlockEmpty(category), current});
    }
    // Lowering the cursor makes the next piece start 1 lower, over the end of this one. Three
    // blocks of the plain category lower it three times, three blocks of another category only
    // once, after the last.
    if (category == OrvikGeneratorData::kNoCategory || next == templates.end()) m_y -= kOverlap;
  }
}

void WorldGenerator::CreateCityBlock(const std::string& category, const TemplateRef& block,
                                     const std::vector<TemplateRef>& tenants) {
  CreateDivisor(category);
  const auto slots = Stack(*block, GetHeight(*block)).FindAllInChildren<GeneratorGenericPanel>();
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    // Tenants fill the slots in the order in which the search finds them. The first one without a
    // slot ends the loop with a single log entry, and the tenants already placed stay.
    if (i == slots.size()) {
      return LogError("There's no enough Generators Samples to the number of Generators Templates");
    }
    tenants[i]->Instantiate(slots[i]->node());
  }
}

void WorldGenerator::CreateDivisor(const std::string& category) {
  const TemplateRef divisor = m_assetService->GetCityBlockDivisor(category);
  ListAsDivisor(Stack(*divisor, GetHeight(*divisor)));
}

Node& WorldGenerator::Stack(const Template& piece, float height) {
  Node& placed = piece.InstantiateInactive(*m_worldObjectsTransform);
  // The cursor is an offset from this component's node, not from the parent that holds the pieces.
  // With the cursor at 10 and a height of 4, this piece stands at 10 and the next one at 14.
  placed.SetWorldPosition(node().worldPosition() + Vec2{0, m_y});
  // What is higher up the column is further away.
  placed.SetZ(m_y);
  // Switched on only once it has its place and depth.
  placed.SetActive(true);
  m_y += height;
  return placed;
}

void WorldGenerator::ListAsDivisor(const Node& piece) {
  auto* divisor = piece.Get<CityBlockAuxiliarRenderer>();
  if (divisor && divisor->Height() > 0) m_divisors.emplace_back(divisor);
}

void WorldGenerator::GenerateCollectors() {
  const auto panelTemplate =
      m_assetService->GetAssetAtPath<Template>("Templates/GeneratorCanvas/collector_canvas_default.template");
  for (const auto& collector : m_content->collectorEntities()) {
    // Created under this node first, which is where a panel stays if the plaza has no room for it.
    auto& panel = panelTemplate->Instantiate<CollectorPanel>(node());
    panel.Setup(collector);
    if (panel.IsVip()) {
      m_bottomMap->AddVipCollector(panel.node());
    } else {
      m_bottomMap->AddCollector(panel.node());
    }
  }
}

Routine WorldGenerator::UpdateBounds() {
  co_await NextFrame();
  // Measures this node and what is below it, a frame after the build. A town without sprites gets
  // the default rectangle as its bounds.
  m_pardelCamera->SetCameraBounds(SpriteBounds(node()).value_or(Rect{}));
}

Routine WorldGenerator::CompleteWorld() {
  const auto& panels = m_generatorPanelManager->GeneratorPanels;
  // With no panels the condition holds at once, so a town without generators does not wait
  // forever; the check for an empty map below covers the same case. The map is held by reference,
  // so the condition sees its current panels each time.
  co_await Until([&panels] {
    return std::ranges::all_of(panels.Values(), [](const Handle<GeneratorPanel>& panel) {
      return panel->node().FindInChildren<UIGeneratorPanel>() != nullptr;
    });
  });
  co_await EndOfFrame();

  if (!panels.empty()) {
    if (const auto* canvas = panels.begin()->second->node().FindInChildren<GeneratorCanvasHeroMoment>()) {
      m_pardelCamera->MoveToBuilding(canvas->node(), 0, 1);
    }
  }
  app().signalBus().Fire<OnCreateWorldCompletedSignal>();
  app().signalBus().Fire(IsMainGame(m_content.get())
                             ? OnScenaryChangeSignal{MAIN_GAME_TOP_STRIP_COLOR, MAIN_GAME_BOTTOM_STRIP_COLOR}
                             : OnScenaryChangeSignal{EVENT_TOP_STRIP_COLOR, EVENT_BOTTOM_STRIP_COLOR});
}

}  // namespace qf::game
