#pragma once

#include "engine/ui/layout.h"

namespace qf {

/// Children in a line. When they do not fit, texts and lists give way; what has a size of its own never does.
class LinearLayout : public Layout {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] float gap() const { return m_gap; }
  void SetGap(float gap);
  [[nodiscard]] const Insets& padding() const { return m_padding; }
  void SetPadding(const Insets& padding);
  void SetJustify(Align justify);

 protected:
  LinearLayout(float Vec2::*axis, Align justify, Align align) : m_axis(axis), m_justify(justify), m_align(align) {}

  /// A child's stretch of one axis, from the left or the top of the space within the padding.
  struct Span {
    float start = 0;
    float length = 0;
  };

  [[nodiscard]] std::vector<Node*> OrderedItems() const;
  [[nodiscard]] Extent TotalAlong(std::span<Node* const> items, std::span<const Extent> extents) const;
  [[nodiscard]] std::vector<Span> ShareAlong(std::span<Node* const> items, float Vec2::*axis,
                                             std::span<const Extent> extents, float room) const;
  [[nodiscard]] Span FitAcross(const Node& item, float Vec2::*axis, Extent extent, float room) const;
  void PlaceInside(Node& item, Span x, Span y) const;

 private:
  [[nodiscard]] float WeightOf(const Node& item) const;

  float Vec2::*m_axis;
  float m_gap = 0;
  Insets m_padding;
  /// Along the line, where `Stretch` widens the gaps; and across it.
  Align m_justify;
  Align m_align;
  bool m_reverse = false;
};

/// Left to right; centred both ways by default.
class Row final : public LinearLayout {
 public:
  Row() : LinearLayout(&Vec2::x, Align::Center, Align::Center) {}

  [[nodiscard]] Extent ContentWidth() const override;
  [[nodiscard]] Extent ContentHeight(float width) const override;
  void Arrange() override;
};

/// From the top down; by default the children are as wide as the column, or else centred.
class Column final : public LinearLayout {
 public:
  Column() : LinearLayout(&Vec2::y, Align::Start, Align::Stretch) {}

  [[nodiscard]] Extent ContentWidth() const override;
  [[nodiscard]] Extent ContentHeight(float width) const override;
  void Arrange() override;

 private:
  [[nodiscard]] std::vector<Extent> Heights(std::span<Node* const> items, float width) const;
  [[nodiscard]] Span Across(const Node& item, float width) const;
};

/// Rows of equal cells from the top left, centred as a block.
class Grid final : public Layout {
 public:
  void Describe(Fields& f) override;

  void SetColumns(int columns);

  [[nodiscard]] Extent ContentWidth() const override;
  [[nodiscard]] Extent ContentHeight(float width) const override;
  void Arrange() override;

 private:
  struct Cells {
    std::size_t columns = 1;
    float width = 0;
    std::vector<float> rowHeights;
  };

  [[nodiscard]] Extent CellWidth(std::span<Node* const> items) const;
  [[nodiscard]] Cells Divide(std::span<Node* const> items, float width) const;
  [[nodiscard]] float WidthIn(const Node& item, float cellWidth) const;

  /// Zero is as many as fit.
  int m_columns = 0;
  /// Without a width, the columns share the grid's; without a height, a row is as tall as its tallest child.
  Vec2 m_cell;
  Vec2 m_gap;
  Insets m_padding;
  bool m_centerLastRow = false;
};

}  // namespace qf
