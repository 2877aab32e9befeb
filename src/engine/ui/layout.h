#pragma once

#include <vector>

#include "engine/scene/component.h"

// A width or height left at zero follows the content: a text, a picture, or what a row, column or grid holds.
// Layout runs at the end of a frame, and only where something changed. See docs/engine.md.
namespace qf {

enum class Align { Start, Center, End, Stretch };

constexpr auto EnumNames(Align) {
  using enum Align;
  return std::to_array<EnumName<Align>>({{"Start", Start},
                                         {"Left", Start},
                                         {"Top", Start},
                                         {"Center", Center},
                                         {"End", End},
                                         {"Right", End},
                                         {"Bottom", End},
                                         {"Stretch", Stretch}});
}

/// How its node is sized and placed. In a template these fields may stand on the node itself.
class LayoutItem final : public Component {
 public:
  struct Settings {
    /// Its share of the room that the others in a row or column leave, unless it has a length of its own.
    float grow = 0;
    float minWidth = 0;
    float minHeight = 0;
    /// Zero is no limit.
    float maxWidth = 0;
    float maxHeight = 0;
    /// In place of the parent's `align`.
    std::optional<Align> alignSelf;
    /// False keeps its size where the parent stretches its children.
    bool stretch = true;
    /// Not laid out by its parent, like a node with any anchor but the centre.
    bool floating = false;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override { m_settings.Describe(f); }

  [[nodiscard]] const Settings& settings() const { return m_settings; }
  void SetSettings(const Settings& settings);

 private:
  void OnEnabled() override { node().InvalidateLayout(); }
  void OnDisabled() override { node().InvalidateLayout(); }

  Settings m_settings;
};

/// Tells how large its node would like to be, and places the node's children.
class Layout : public Component {
 public:
  [[nodiscard]] virtual Extent ContentWidth() const = 0;
  [[nodiscard]] virtual Extent ContentHeight(float width) const = 0;
  virtual void Arrange() = 0;

 protected:
  void OnEnabled() override { node().InvalidateLayout(); }
  void OnDisabled() override { node().InvalidateLayout(); }

  /// The children that are this layout's to place.
  [[nodiscard]] std::vector<Node*> Items() const;
  /// `corner` is the child's top left, measured rightwards and downwards from this node's.
  void Place(Node& child, Vec2 corner, Vec2 size) const;
};

/// The node's `LayoutItem` settings, or the defaults.
[[nodiscard]] const LayoutItem::Settings& LayoutSettingsOf(const Node& node);
/// Whether a layout places the node among its parent's items: it is active, anchored at its parent's centre and not
/// floating.
[[nodiscard]] bool IsLayoutItem(const Node& node);
/// Zero where the length is left to layout or to the anchors.
[[nodiscard]] float OwnLength(const Node& node, float Vec2::*axis);
/// False on an axis where the node has a size of its own, and for a picture that is not a nine-slice.
[[nodiscard]] bool CanStretch(const Node& node, float Vec2::*axis);

[[nodiscard]] Extent MeasureWidth(const Node& node);
[[nodiscard]] Extent MeasureHeight(const Node& node, float width);

/// Brings every size and position in and around the node up to date now, even while it is switched off.
void RebuildLayout(Node& node);
/// The application's part of a frame. Answers how many nodes it had to look into.
int UpdateLayout(Node& root);

}  // namespace qf
