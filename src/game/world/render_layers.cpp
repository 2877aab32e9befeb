/*
 * Lifts drawables out of their sorting layer and back, fades the overlay behind them, and derives
 * depth from height. Each switcher keeps a stack of former layers, so nested switches must be
 * reverted once each, last one first. The overlay is driven by signals while it is enabled.
 */
#include "game/world/render_layers.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/sorting.h"
#include "engine/scene/references.h"

namespace qf::game {

void SwitchComponentLayer::SwitchLayer(std::string_view layerName) {
  Sorted& sorted = *Handle(node().Get<Sorted>());
  // The layer is saved before it is changed, and saved even when the node has none of its own, so
  // that every switch has its matching revert.
  m_previousLayers.push_back(sorted.ownLayer());
  sorted.SetSortingLayer(layerName);
}

void SwitchComponentLayer::RevertLayer() {
  if (m_previousLayers.empty()) return;
  const auto layer = m_previousLayers.back();
  m_previousLayers.pop_back();
  Handle(node().Get<Sorted>())->SetSortingLayer(layer ? kSortingLayers[*layer] : "");
}

void SwitchLayerInChildren(const Node& root, std::string_view layerName) {
  for (auto* switcher : root.FindAllInChildren<SwitchComponentLayer>(Search::All)) switcher->SwitchLayer(layerName);
}

void RevertLayerInChildren(const Node& root) {
  for (auto* switcher : root.FindAllInChildren<SwitchComponentLayer>(Search::All)) switcher->RevertLayer();
}

void SpriteOverlay::Describe(Fields& f) { f("m_animator", m_animator); }

void SpriteOverlay::OnEnabled() {
  SignalBus& bus = app().signalBus();
  whileEnabled() += bus.Subscribe<ShowSignal>([this](const ShowSignal& signal) { Fade("show", signal.Time); });
  whileEnabled() += bus.Subscribe<HideSignal>([this](const HideSignal& signal) { Fade("hide", signal.Time); });
}

void SpriteOverlay::Fade(std::string_view trigger, float time) {
  // Speed is the inverse of duration: a Time of 2 plays at half speed and so takes twice as long.
  m_animator->SetSpeed(1 / time);
  m_animator->SetTrigger(trigger);
}

void OrderInZPositionData::OnEnabled() {
  // OnCreated has already set the depth; doing it again a frame later takes in a position given in
  // between.
  StartRoutine(After(NextFrame(), [this] { UpdateDepth(); }));
}

void OrderInZPositionData::UpdateDepth() {
  // What the parents add to the depth is taken off again. At a world height of 200 with no offset
  // and parents adding 5, the local z is 2 - 5 = -3, which gives a world z of 2.
  const float inherited = node().worldZ() - node().placement().z;
  node().SetZ((node().worldPosition().y + m_offset) * Z_MULTIPLIER - inherited);
}

}  // namespace qf::game
