#pragma once

#include <span>
#include <vector>

#include "engine/scene/geometry.h"

namespace qf {

class CanvasGroup;
class Graphic;
class Mask;
class Node;
class Scenes;

/// The running graphics from back to front. It is built again only when the scene's structure or a depth has changed.
class DrawList {
 public:
  /// What the canvases, groups and masks above a graphic make of it.
  struct Scope {
    bool screenSpace = false;
    /// From world coordinates.
    Transform toScreen;
    Rect clip;
    float alpha = 1;
    bool blocksRaycasts = true;
    /// A mask above clips the canvases below it that sort themselves too.
    bool clipsCanvases = false;
  };

  struct Entry {
    Graphic* graphic;
    int scope;
    /// The mask on the graphic's own node, which may hide it.
    const Mask* ownMask;
  };

  explicit DrawList(const Scenes& scenes) : m_scenes(scenes) {}

  /// Brings the list up to date for a view of the world. It holds until the scene next changes.
  [[nodiscard]] std::span<const Entry> Update(const Transform& worldToScreen, const Rect& screen);
  [[nodiscard]] const Scope& scopeOf(const Entry& entry) const { return m_scopes[entry.scope].scope; }

 private:
  /// A node that has a say in how those below it are drawn.
  struct ScopeSource {
    int parent = 0;
    const CanvasGroup* group = nullptr;
    const Mask* mask = nullptr;
    bool leavesMasks = false;
    Scope scope;
  };

  struct Unit;
  struct Context;

  void Rebuild();
  void Collect(const Node& node, Context context, std::vector<Unit>& top);
  void Append(std::vector<Unit>& units);
  [[nodiscard]] float TrackDepth(const Node& node);

  const Scenes& m_scenes;
  std::uint64_t m_version = 0;
  std::vector<Entry> m_entries;
  /// Parents come before their children; the first is the world itself.
  std::vector<ScopeSource> m_scopes;
  /// The depths that the order was made from.
  std::vector<std::pair<const Node*, float>> m_depths;
};

}  // namespace qf
