/*
 * Copies a tree of nodes in two passes. CopyTree first builds the nodes and components, skipping
 * destroyed ones, and notes which copy belongs to which original; Copy then writes each original
 * component to JSON and reads that into its twin. The passes stay apart because a field may refer
 * to a node that comes later in the tree. Clone adds the result to the parent last, so components
 * are created with their fields already read.
 */
#include "engine/scene/references.h"

#include <unordered_map>

#include "engine/application.h"
#include "engine/scene/component.h"

namespace qf {
namespace {

/// Writes each component's fields and reads them into its copy; a reference travels as an index into `m_targets`.
class Cloner final : public ReferenceResolver {
 public:
  explicit Cloner(Application& app) : m_app(app) {}

  std::unique_ptr<Node> Copy(const Node& original) {
    auto copy = CopyTree(original);
    const FieldOptions options{.resolver = this};
    for (const auto& [from, to] : m_components) ReadInto(ToJson(*from, options), *to, options);
    return copy;
  }

  [[nodiscard]] Application& app() const override { return m_app; }
  Node& Resolve(const Json& reference) override { return *m_targets.at(reference.AsInteger()); }

  Json ReferTo(Node& node) override {
    const auto copied = m_copies.find(&node);
    // The same component is read right after it is written, so an index is enough: the first
    // reference travels as 0, the next as 1. A node outside the original has no copy and stands
    // for itself.
    m_targets.push_back(copied == m_copies.end() ? &node : copied->second);
    return m_targets.size() - 1;
  }

 private:
  std::unique_ptr<Node> CopyTree(const Node& original) {
    auto copy = std::make_unique<Node>(m_app, original.name());
    m_copies[&original] = copy.get();
    Placement placement = original.placement();
    // Drops a size that layout gave, so an axis whose own size is zero stays open to layout in the
    // copy.
    placement.sizeDelta = original.ownSize();
    copy->SetPlacement(placement);
    copy->SetActive(original.activeSelf());

    const ComponentRegistry& types = m_app.componentTypes();
    for (const Component* component : original.components()) {
      if (component->isDestroyed()) continue;
      Component& added = copy->Add(types.Create(types.NameOf(typeid(*component))));
      added.SetEnabled(component->enabled());
      m_components.emplace_back(component, &added);
    }
    for (const Node* child : original.children()) {
      if (!child->isDestroyed()) copy->AddChild(CopyTree(*child));
    }
    return copy;
  }

  Application& m_app;
  std::unordered_map<const Node*, Node*> m_copies;
  std::vector<std::pair<const Component*, Component*>> m_components;
  std::vector<Node*> m_targets;
};

}  // namespace

ReferenceResolver& ReferenceResolver::Of(const FieldOptions& options) {
  if (auto* resolver = dynamic_cast<ReferenceResolver*>(options.resolver)) return *resolver;
  throw JsonError("only a template can hold this reference");
}

Json ReferenceResolver::ReferTo(Node& node) { return "#" + node.name(); }

Node& Clone(const Node& original, Node& parent) { return parent.AddChild(Cloner(parent.app()).Copy(original)); }

}  // namespace qf
