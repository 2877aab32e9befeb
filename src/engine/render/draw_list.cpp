/*
 * Flattens the scene into graphics ordered from back to front, with the clip, alpha and space that
 * apply to them. Rebuild() has Collect() walk the tree for sortable units and scopes, then
 * Append() sorts and flattens the units. Update() repeats this only when needed but works out the
 * scopes on every call, so a fade or a moving mask needs no rebuild.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "base/numeric.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/scene/scenes.h"

namespace qf {

/// What sorts as one: a graphic, or a sorting group with its members.
struct DrawList::Unit {
  int layer;
  int order;
  float z;
  // A null graphic marks a group, whose members Append() expands.
  Entry entry{};
  std::vector<Unit> members;
};

/// What a node takes over from those above it.
struct DrawList::Context {
  std::vector<Unit>* units;
  int layer;
  int order = 0;
  /// Below a canvas, everything is at the canvas's depth.
  std::optional<float> canvasZ;
  int scope = 0;
};

std::span<const DrawList::Entry> DrawList::Update(const Transform& worldToScreen, const Rect& screen) {
  const auto moved = [](const auto& depth) { return depth.first->worldZ() != depth.second; };
  // The version is compared first because m_depths holds raw node pointers, which are followed
  // only while the structure they came from still stands.
  if (m_version != m_scenes.structureVersion() || std::ranges::any_of(m_depths, moved)) Rebuild();

  m_scopes.front().scope = {.toScreen = worldToScreen, .clip = screen};
  for (ScopeSource& source : std::span(m_scopes).subspan(1)) {
    const Scope& outer = m_scopes[source.parent].scope;
    Scope& scope = source.scope;
    // Only screenSpace survives from Collect(). The rest starts again from the outer scope, so
    // alphas and clips do not build up from call to call.
    scope = {scope.screenSpace,
             scope.screenSpace ? Transform() : worldToScreen,
             source.leavesMasks && !outer.clipsCanvases ? screen : outer.clip,
             outer.alpha,
             outer.blocksRaycasts,
             outer.clipsCanvases};
    if (const Mask* mask = source.mask) {
      scope.clip = scope.clip.Intersection((scope.toScreen * mask->node().worldTransform()).Apply(mask->clipRect()));
      scope.clipsCanvases = scope.clipsCanvases || mask->clipsCanvases();
    }
    if (const CanvasGroup* group = source.group) {
      const bool alone = group->ignoreParentGroups();
      // Alpha 0.5 inside 0.5 comes to 0.25, or stays 0.5 when the group ignores its parents.
      scope.alpha = Clamp01(group->alpha()) * (alone ? 1 : outer.alpha);
      scope.blocksRaycasts = group->blocksRaycasts() && (alone || outer.blocksRaycasts);
    }
  }
  return m_entries;
}

void DrawList::Rebuild() {
  m_version = m_scenes.structureVersion();
  m_entries.clear();
  m_depths.clear();
  m_scopes.assign(1, {});
  std::vector<Unit> top;
  Collect(m_scenes.root(), {&top, SortingLayerIndex(kDefaultWorldLayer)}, top);
  Append(top);
}

void DrawList::Collect(const Node& node, Context context, std::vector<Unit>& top) {
  const auto running = [](auto* component) { return component && component->isRunning() ? component : nullptr; };
  ScopeSource source{context.scope, running(node.Get<CanvasGroup>()), running(node.Get<Mask>())};
  source.scope.screenSpace = m_scopes[context.scope].scope.screenSpace;

  const Canvas* canvas = node.Get<Canvas>();
  if (canvas && !canvas->isRunning()) return;
  // An empty canvasZ means that no canvas lies above. A nested canvas without an override keeps
  // the context it was given.
  if (canvas && (!context.canvasZ || canvas->overrideSorting())) {
    if (!context.canvasZ && canvas->isScreenSpace()) {
      source.scope.screenSpace = true;
      context.layer = SortingLayerIndex(kDefaultScreenLayer);
    }
    source.leavesMasks = canvas->overrideSorting();
    // Units now go to the top list, which takes the canvas out of any sorting group around it.
    context = {&top, canvas->ownLayer().value_or(context.layer), canvas->sortingOrder(), TrackDepth(node),
               context.scope};
  }
  if (canvas || source.group || source.mask) {
    context.scope = static_cast<int>(m_scopes.size());
    m_scopes.push_back(source);
  }

  const auto unitFor = [&](const Sorted& sorted) {
    return Unit{sorted.ownLayer().value_or(context.layer), sorted.ownOrder().value_or(context.order),
                context.canvasZ ? *context.canvasZ : TrackDepth(node)};
  };
  std::vector<Unit>* const outside = context.units;
  std::optional<Unit> group;
  if (const SortingGroup* sortingGroup = running(node.Get<SortingGroup>())) {
    // Members sort among themselves, with the group's layer and order 0 unless they set their own.
    group = unitFor(*sortingGroup);
    context.units = &group->members;
    context.layer = group->layer;
    context.order = 0;
  }

  for (Component* component : node.components()) {
    if (Graphic* graphic = running(dynamic_cast<Graphic*>(component))) {
      context.units->emplace_back(unitFor(*graphic)).entry = {graphic, context.scope, source.mask};
    }
  }
  const std::size_t place = outside->size();
  for (const Node* child : node.children()) {
    if (child->isActive()) Collect(*child, context, top);
  }
  // Ahead of the canvases inside it, which sort for themselves.
  if (group) outside->insert(outside->begin() + static_cast<std::ptrdiff_t>(place), std::move(*group));
}

void DrawList::Append(std::vector<Unit>& units) {
  // Larger z is farther back: depths 5 and 1 sort as -5 and -1. The sort is stable, so ties keep
  // hierarchy order, parent behind child. Expanding a group in place lets nothing from outside
  // come between its members.
  std::ranges::stable_sort(units, {}, [](const Unit& unit) { return std::tuple(unit.layer, unit.order, -unit.z); });
  for (Unit& unit : units) unit.entry.graphic ? m_entries.push_back(unit.entry) : Append(unit.members);
}

float DrawList::TrackDepth(const Node& node) { return m_depths.emplace_back(&node, node.worldZ()).second; }

}  // namespace qf
