/*
 * Keeps the tree of nodes: who owns whom, what is active, and where each node lies. Moves only
 * mark the nodes they affect, and `Resolve` then works out a world transform from the parent's.
 * Layout flags travel up to the root, while activity goes from a node down and reaches the
 * components last. A node owns its children and components and deletes them with itself.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace qf {

void Placement::SetInsets(const Insets& insets) {
  // Only a stretched axis has insets to set. In a parent 200 wide with anchors 0 and 1 and pivot
  // 0.5, insets of 10 and 30 give `sizeDelta` -40 and `position` -10: the node spans 10 to 170.
  if (anchorMin.x != anchorMax.x) {
    sizeDelta.x = -insets.total().x;
    position.x = insets.left + sizeDelta.x * pivot.x;
  }
  if (anchorMin.y != anchorMax.y) {
    sizeDelta.y = -insets.total().y;
    position.y = insets.bottom + sizeDelta.y * pivot.y;
  }
}

Node::Node(Application& app, std::string name) : m_app(app), m_name(std::move(name)) {}

Node::~Node() {
  // The node's lifetime and those of its components end before anything is freed, so handles to
  // them already read as empty while the children go. Each list is emptied first, so that nothing
  // finds a freed entry in it.
  m_lifetime.End();
  for (Component* component : m_components) component->EndLifetimes();
  for (const Node* child : std::exchange(m_children, {})) delete child;
  for (const Component* component : std::exchange(m_components, {})) delete component;
}

// The root is left out, so a child of the root gives just its name.
std::string Node::Path() const { return m_parent && m_parent->m_parent ? m_parent->Path() + '/' + m_name : m_name; }

int Node::siblingIndex() const {
  return m_parent ? static_cast<int>(std::ranges::find(m_parent->m_children, this) - m_parent->m_children.begin()) : 0;
}

void Node::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  // The index counts the siblings without this node, and one past the end is clamped to the last
  // place.
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings)), this);
  m_parent->OnChildrenChanged();
}

void Node::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void Node::SetParent(Node& parent) {
  if (!m_parent || parent.IsWithin(*this)) throw Error("Cannot move " + Path() + " below " + parent.Path());
  Detach();
  // `Detach` has given up ownership, so the new parent can take it. `m_active` is unchanged until
  // then, so a move between active parents disables no component.
  parent.AddChild(std::unique_ptr<Node>(this));
}

void Node::SetParentInPlace(Node& parent) {
  const World before = Resolved();
  SetParent(parent);
  const Transform local = parent.worldTransform().Inverse() * before.transform;
  // Lengths carry no sign, so a mirrored node keeps the signs of its old scale.
  SetScale({std::copysign(local.xAxis.length(), scale().x), std::copysign(local.yAxis.length(), scale().y)});
  SetSize(before.size);
  // Last, because it measures from where the new scale and size have left the node.
  SetWorldPosition(before.transform.origin);
}

Node& Node::AddChild(std::string name) { return AddChild(std::make_unique<Node>(m_app, std::move(name))); }

Node& Node::AddChild(std::unique_ptr<Node> child) {
  Node& added = *m_children.emplace_back(child.release());
  added.m_parent = this;
  added.m_needsLayout = true;
  added.InvalidateTransform();
  OnChildrenChanged();
  added.UpdateActivity();
  return added;
}

bool Node::IsWithin(const Node& ancestor) const {
  return this == &ancestor || (m_parent && m_parent->IsWithin(ancestor));
}

// Looks level by level and follows only the first match: "panel/title" takes the nearest `panel`
// and then looks for `title` at any depth below it, without trying another `panel`.
Node* Node::Find(std::string_view path) const {
  const std::string_view first = path.substr(0, path.find('/'));
  std::vector<Node*> queue = m_children;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    Node* node = queue[i];
    if (node->m_name == first) return first.size() == path.size() ? node : node->Find(path.substr(first.size() + 1));
    queue.insert(queue.end(), node->m_children.begin(), node->m_children.end());
  }
  return nullptr;
}

void Node::SetActive(bool active) {
  if (std::exchange(m_activeSelf, active) == active) return;
  InvalidateLayout();
  UpdateActivity();
}

void Node::Destroy() {
  if (!std::exchange(m_destroyed, true)) m_app.scenes().DestroyLater(*this);
}

void Node::DestroyChildren() {
  for (Node* child : m_children) child->Destroy();
}

void Node::KeepAcrossScenes() {
  m_keptAcrossScenes = true;
  if (Node& root = m_app.scenes().root(); m_parent != &root) SetParent(root);
}

void Node::SetPlacement(const Placement& placement) {
  if (placement == m_placement) return;
  if (placement.sizeDelta != m_placement.sizeDelta || placement.anchorMin != m_placement.anchorMin ||
      placement.anchorMax != m_placement.anchorMax) {
    InvalidateLayout();
  }
  for (const auto axis : {&Vec2::x, &Vec2::y}) {
    // Only a changed axis counts as the node's own size; the other may hold a value from
    // `SetLaidOutSize`.
    if (placement.sizeDelta.*axis != m_placement.sizeDelta.*axis) m_ownSize.*axis = placement.sizeDelta.*axis;
  }
  m_placement = placement;
  InvalidateTransform();
}

void Node::SetPosition(Vec2 position) {
  if (std::exchange(m_placement.position, position) != position) InvalidateTransform();
}

void Node::SetScale(Vec2 scale) {
  if (std::exchange(m_placement.scale, scale) != scale) InvalidateTransform();
}

void Node::SetRotation(float degrees) {
  if (std::exchange(m_placement.rotation, degrees) != degrees) InvalidateTransform();
}

void Node::SetZ(float z) {
  if (std::exchange(m_placement.z, z) != z) InvalidateTransform();
}

void Node::SetSquash(float factor) {
  if (std::exchange(m_squash, factor) != factor) InvalidateTransform();
}

void Node::SetSize(Vec2 size) {
  Placement resized = m_placement;
  // Undoes the sum in `Resolve`: in a parent 200 wide with anchors 0 and 1, a width of 150 needs
  // -50.
  resized.sizeDelta = size - (m_parent ? m_parent->size() : Vec2{}) * (resized.anchorMax - resized.anchorMin);
  SetPlacement(resized);
}

Rect Node::rect() const {
  const Vec2 min = -(size() * m_placement.pivot);
  return {min, min + size()};
}

void Node::SetWorldPosition(Vec2 position) {
  const Transform toParent = m_parent ? m_parent->worldTransform().Inverse() : Transform();
  // Only the difference is mapped, as a vector, so the anchors need not be known.
  SetPosition(m_placement.position + toParent.ApplyToVector(position - worldPosition()));
}

void Node::InvalidateLayout() {
  // Goes on past nodes that are already marked, since `PropagateActivity` marks a node without its
  // parents.
  for (Node* node = this; node; node = node->m_parent) {
    node->m_needsLayout = true;
    node->m_layoutMemo.width = node->m_layoutMemo.height = std::nullopt;
  }
}

void Node::SetLaidOutSize(Vec2 sizeDelta) {
  if (std::exchange(m_placement.sizeDelta, sizeDelta) != sizeDelta) InvalidateTransform();
}

Component& Node::Add(std::unique_ptr<Component> component) {
  Component& added = *m_components.emplace_back(component.release());
  added.m_node = this;
  InvalidateLayout();
  added.UpdateActivity();
  return added;
}

void Node::Resolve() const {
  const Placement& p = m_placement;
  const World outer = m_parent ? m_parent->Resolved() : World();
  const Vec2 outerPivot = m_parent ? m_parent->m_placement.pivot : Vec2{};
  const Vec2 span = p.anchorMax - p.anchorMin;
  // Measured from the parent's pivot: with a parent 100 wide, its pivot at 0.5 and both anchors at
  // 1, this is 50, the right edge.
  const Vec2 reference = outer.size * (p.anchorMin + span * p.pivot - outerPivot);
  m_world = {outer.transform * Transform::From(reference + p.position, p.rotation, p.scale),
             outer.size * span + p.sizeDelta, outer.z + p.z};
  if (m_squash != 1) {
    // The shift keeps the middle in place, as it goes to `middle * (1 - m_squash) + middle *
    // m_squash`.
    const Vec2 middle = m_world.size * (Vec2{0.5f, 0.5f} - p.pivot);
    m_world.transform = m_world.transform * Transform::From(middle * (1 - m_squash), 0, {m_squash, m_squash});
  }
  m_moved = false;
}

// A node is resolved only after its parent, so everything below a moved node is marked already.
void Node::InvalidateTransform() {
  if (std::exchange(m_moved, true)) return;
  for (Node* child : m_children) child->InvalidateTransform();
}

void Node::OnChildrenChanged() {
  InvalidateLayout();
  if (m_active) m_app.scenes().NoteStructureChange();
}

void Node::Detach() {
  std::erase(m_parent->m_children, this);
  std::exchange(m_parent, nullptr)->OnChildrenChanged();
}

// All flags are set before any callback runs, since a callback may switch nodes again.
void Node::UpdateActivity() {
  std::vector<Component*> affected;
  PropagateActivity(affected);
  for (Component* component : affected) component->UpdateActivity();
}

void Node::PropagateActivity(std::vector<Component*>& affected) {
  const bool active = m_activeSelf && m_parent && m_parent->m_active;
  // If this node does not change, nothing below it does either.
  if (std::exchange(m_active, active) == active) return;
  m_needsLayout = true;
  m_app.scenes().NoteStructureChange();
  affected.insert(affected.end(), m_components.begin(), m_components.end());
  for (Node* child : m_children) child->PropagateActivity(affected);
}

void* Node::FindComponent(CastFunction cast) const {
  for (Component* component : m_components) {
    if (void* found = component->isDestroyed() ? nullptr : cast(component)) return found;
  }
  return nullptr;
}

void Node::CollectComponents(CastFunction cast, Search search, std::size_t limit, std::vector<void*>& found) const {
  for (Component* component : m_components) {
    if (void* match = component->isDestroyed() ? nullptr : cast(component)) found.push_back(match);
  }
  for (const Node* child : m_children) {
    // Checked between children only, so one node's matches can take `found` past the limit.
    if (found.size() >= limit) return;
    if (child->m_activeSelf || search == Search::All) child->CollectComponents(cast, search, limit, found);
  }
}

}  // namespace qf
