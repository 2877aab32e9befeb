#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/scene/geometry.h"
#include "engine/scene/handle.h"

namespace qf {

class Application;
class Component;

/// Where a node lies in its parent. The anchors mark a part of the parent's rectangle, from (0, 0) at its lower
/// left to (1, 1); a node in the world simply has no size, and then its position is all there is to it.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of its own rectangle that the node is placed, turned and scaled by.
  Vec2 pivot{0.5f, 0.5f};
  /// Of the pivot, from the matching point between the anchors.
  Vec2 position;
  /// The size beyond what the anchors span.
  Vec2 sizeDelta;
  Vec2 scale{1, 1};
  float rotation = 0;
  /// Decides between drawables of one sorting layer and order: the lower is nearer. Adds up from the root.
  float z = 0;

  /// Keeps these distances from the anchors, on the axes that are stretched.
  void SetInsets(const Insets& insets);
  friend bool operator==(const Placement&, const Placement&) = default;
};

/// How long a node would like to be on one axis, and the least that it can do with.
struct Extent {
  float min = 0;
  float preferred = 0;
};

/// What layout remembers of a node until the node next needs it.
struct LayoutMemo {
  std::optional<Extent> width;
  std::optional<Extent> height;
  /// The width that `height` was measured for.
  float forWidth = 0;
  Vec2 arrangedSize;
};

/// Whether a search enters nodes that are switched off. The node searched from always counts.
enum class Search { Active, All };

/// A named place in the scene, with children and components. Its parent owns it; all others hold a `Handle`.
/// Nothing is freed during a frame, so a plain reference is good until the callback that got it returns.
class Node {
 public:
  Node(Application& app, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  [[nodiscard]] Application& app() const { return m_app; }
  [[nodiscard]] Lifetime& lifetime() const { return m_lifetime; }
  [[nodiscard]] const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  /// The names from the top of the scene down, joined by '/'.
  [[nodiscard]] std::string Path() const;

  [[nodiscard]] Node* parent() const { return m_parent; }
  /// Adding, moving or reordering a child invalidates this.
  [[nodiscard]] std::span<Node* const> children() const { return m_children; }
  [[nodiscard]] int siblingIndex() const;
  /// Clamped. Later siblings are drawn over earlier ones.
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  /// Becomes the last child, keeping its placement.
  void SetParent(Node& parent);
  /// Becomes the last child, staying where it is and as large as it is.
  void SetParentInPlace(Node& parent);
  Node& AddChild(std::string name);
  /// Adopts a tree built outside the scene. Its components are created if it thereby becomes active.
  Node& AddChild(std::unique_ptr<Node> child);
  /// True for the node itself too.
  [[nodiscard]] bool IsWithin(const Node& ancestor) const;
  /// The nearest descendant with that name; "a/b" is the nearest "b" below the nearest "a".
  [[nodiscard]] Node* Find(std::string_view path) const;

  [[nodiscard]] bool activeSelf() const { return m_activeSelf; }
  /// In a scene, and switched on together with all its ancestors.
  [[nodiscard]] bool isActive() const { return m_active; }
  void SetActive(bool active);

  /// Removes the node and all below it at the end of the frame.
  void Destroy();
  void DestroyChildren();
  [[nodiscard]] bool isDestroyed() const { return m_destroyed; }
  /// Moves the node to the top level and keeps it when scenes change.
  void KeepAcrossScenes();

  [[nodiscard]] const Placement& placement() const { return m_placement; }
  void SetPlacement(const Placement& placement);
  [[nodiscard]] Vec2 position() const { return m_placement.position; }
  [[nodiscard]] Vec2 scale() const { return m_placement.scale; }
  [[nodiscard]] float rotation() const { return m_placement.rotation; }
  void SetPosition(Vec2 position);
  void SetScale(Vec2 scale);
  void SetScale(float scale) { SetScale({scale, scale}); }
  void SetRotation(float degrees);
  void SetZ(float z);
  /// Shrinks or swells the node about its middle, apart from its placement, so that it never upsets a tween.
  void SetSquash(float factor);
  /// Sets the size that results, whatever the anchors.
  void SetSize(Vec2 size);

  [[nodiscard]] Vec2 size() const { return Resolved().size; }
  /// In the node's own space, whose origin is its pivot.
  [[nodiscard]] Rect rect() const;
  /// World units below a camera; pixels from the window's lower left below a screen canvas.
  [[nodiscard]] const Transform& worldTransform() const { return Resolved().transform; }
  [[nodiscard]] Vec2 worldPosition() const { return worldTransform().origin; }
  [[nodiscard]] Rect worldRect() const { return worldTransform().Apply(rect()); }
  [[nodiscard]] float worldZ() const { return Resolved().z; }
  void SetWorldPosition(Vec2 position);

  /// Set on a node and its ancestors when a size, an anchor, a child or an active flag changes; cleared by layout.
  [[nodiscard]] bool needsLayout() const { return m_needsLayout; }
  void InvalidateLayout();
  void MarkLaidOut() { m_needsLayout = false; }
  /// The `sizeDelta` that was authored or set, as opposed to given by layout. Zero leaves an axis to layout.
  [[nodiscard]] Vec2 ownSize() const { return m_ownSize; }
  /// For layout: resizes without changing `ownSize` or asking for layout again.
  void SetLaidOutSize(Vec2 sizeDelta);
  [[nodiscard]] LayoutMemo& layoutMemo() const { return m_layoutMemo; }

  [[nodiscard]] std::span<Component* const> components() const { return m_components; }
  /// On an active node the component is created and enabled before this returns.
  Component& Add(std::unique_ptr<Component> component);

  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  /// The first component that is a `T`, which may be any base class or interface.
  template <class T>
  [[nodiscard]] T* Get() const {
    return static_cast<T*>(FindComponent(&Cast<T>));
  }

  template <class T>
  T& GetOrAdd() {
    T* found = Get<T>();
    return found ? *found : Add<T>();
  }

  /// On this node or the nearest ancestor that has one.
  template <class T>
  [[nodiscard]] T* FindInParents() const {
    for (const Node* node = this; node; node = node->m_parent) {
      if (T* found = node->Get<T>()) return found;
    }
    return nullptr;
  }

  /// On this node or below it, in hierarchy order.
  template <class T>
  [[nodiscard]] T* FindInChildren(Search search = Search::Active) const {
    std::vector<void*> found;
    CollectComponents(&Cast<T>, search, 1, found);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }

  template <class T>
  [[nodiscard]] std::vector<T*> FindAllInChildren(Search search = Search::Active) const {
    std::vector<void*> found;
    CollectComponents(&Cast<T>, search, SIZE_MAX, found);
    std::vector<T*> typed;
    for (void* component : found) typed.push_back(static_cast<T*>(component));
    return typed;
  }

 private:
  friend class Scenes;
  using CastFunction = void* (*)(Component*);

  struct World {
    Transform transform;
    Vec2 size;
    float z = 0;
  };

  template <class T>
  static void* Cast(Component* component) {
    return dynamic_cast<T*>(component);
  }

  [[nodiscard]] const World& Resolved() const {
    if (m_moved) Resolve();
    return m_world;
  }

  void Resolve() const;
  void InvalidateTransform();
  void OnChildrenChanged();
  void Detach();
  void UpdateActivity();
  void PropagateActivity(std::vector<Component*>& affected);
  [[nodiscard]] void* FindComponent(CastFunction cast) const;
  void CollectComponents(CastFunction cast, Search search, std::size_t limit, std::vector<void*>& found) const;

  Application& m_app;
  std::string m_name;
  Node* m_parent = nullptr;
  // Both lists own their entries. They hold plain pointers so that they can be handed out as spans.
  std::vector<Node*> m_children;
  std::vector<Component*> m_components;
  Placement m_placement;
  float m_squash = 1;
  Vec2 m_ownSize;
  mutable LayoutMemo m_layoutMemo;
  mutable World m_world;
  mutable bool m_moved = true;
  bool m_needsLayout = true;
  bool m_activeSelf = true;
  bool m_active = false;
  bool m_destroyed = false;
  bool m_keptAcrossScenes = false;
  mutable Lifetime m_lifetime;
};

}  // namespace qf
