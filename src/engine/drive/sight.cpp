#include "engine/drive/sight.h"

#include <algorithm>
#include <unordered_map>

#include "engine/application.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

bool IsControl(const Node& node) {
  return std::ranges::any_of(node.components(), [](Component* component) {
    return component->isRunning() && dynamic_cast<IPointerHandler*>(component);
  });
}

/// Ancestors may be left out, so that a script does not depend on how a screen is laid out.
bool PathEndsWith(const Node& node, std::string_view end) {
  if (!end.ends_with(node.name())) return false;
  end.remove_suffix(node.name().size());
  if (!end.ends_with('/')) return end.empty();
  end.remove_suffix(1);
  for (const Node* ancestor = node.parent(); ancestor; ancestor = ancestor->parent()) {
    if (PathEndsWith(*ancestor, end)) return true;
  }
  return false;
}

}  // namespace

Sight::Sight(Application& app) : m_app(app) {
  std::unordered_map<const Node*, std::size_t> positions;
  for (const auto& [graphic, rect] : app.renderer().VisibleGraphics()) {
    for (Node* node = &graphic->node(); node->parent(); node = node->parent()) {
      const auto [position, added] = positions.try_emplace(node, m_items.size());
      if (added) m_items.push_back({node, rect, IsControl(*node)});
      Item& item = m_items[position->second];
      if (node == &graphic->node()) {
        item.rect = rect;
      } else if (!node->Get<Graphic>()) {
        item.rect = item.rect.Union(rect);
      }
    }
  }
}

const Sight::Item* Sight::Find(const Node& node) const {
  const auto found = std::ranges::find(m_items, &node, &Item::node);
  return found == m_items.end() ? nullptr : &*found;
}

const Sight::Item* Sight::Find(std::string_view pathEnd) const {
  const Item* frontmost = nullptr;
  for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
    if (!PathEndsWith(*item->node, pathEnd)) continue;
    if (ReachablePoint(*item)) return &*item;
    if (!frontmost) frontmost = &*item;
  }
  return frontmost;
}

std::optional<Vec2> Sight::ReachablePoint(const Item& item) const {
  const Node* control = item.node;
  while (control && !IsControl(*control)) control = control->parent();
  if (!control) return std::nullopt;

  for (const float y : {0.5f, 0.2f, 0.8f}) {
    for (const float x : {0.5f, 0.2f, 0.8f}) {
      const Vec2 point = item.rect.min + item.rect.size() * Vec2{x, y};
      if (m_app.input().TargetAt(point).control == control) return point;
    }
  }
  return std::nullopt;
}

bool Sight::IsTappable(const Item& item) const {
  const auto point = ReachablePoint(item);
  return point && m_app.input().enabled() && m_app.input().TargetAt(*point).interactable;
}

}  // namespace qf
