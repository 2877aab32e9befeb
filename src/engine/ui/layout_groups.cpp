/*
 * Places items in rows, columns and grids, and tells how much room they would like. `Row` and
 * `Column` share the arithmetic of `LinearLayout`: `ShareAlong` divides the main axis and
 * `FitAcross` settles the other. `Grid` uses `Divide` to find its columns and row heights, both to
 * measure and to place. Widths are settled before heights throughout, because a height is measured
 * for a given width. Measuring and arranging go through the same helpers, so a change to one of
 * these affects both.
 */
#include "engine/ui/layout_groups.h"

#include <algorithm>
#include <numeric>

namespace qf {
namespace {

/// Keeps a rounding error from costing a grid a column.
constexpr float kTolerance = 0.01f;

// Three items with a gap of 10 need 20. The test also keeps an empty list from wrapping `count -
// 1` around.
float GapsBetween(std::size_t count, float gap) { return count > 1 ? gap * static_cast<float>(count - 1) : 0; }

float OffsetFor(Align align, float spare) {
  if (align == Align::Start) return 0;
  // `Stretch` counts as centred here, which is where an item that cannot fill its room ends up. A
  // negative spare makes a centred item overflow equally on both sides.
  return align == Align::End ? spare : spare / 2;
}

Extent Padded(Extent extent, float padding) { return {extent.min + padding, extent.preferred + padding}; }

Extent Largest(std::span<const Extent> extents) {
  Extent largest;
  for (const Extent& extent : extents) {
    largest = {std::max(largest.min, extent.min), std::max(largest.preferred, extent.preferred)};
  }
  return largest;
}

std::vector<Extent> Widths(std::span<Node* const> items) {
  std::vector<Extent> widths;
  for (const Node* item : items) widths.push_back(MeasureWidth(*item));
  return widths;
}

/// Shares `room` by weight. One whose share is below its least length keeps that, and the rest share again.
void Grow(std::vector<float>& lengths, std::vector<float> weights, float room) {
  for (bool settled = false; !settled;) {
    // At least one weight must be positive, or this divides by zero. With lengths 50 and 10, equal
    // weights and room 80, the share is 40; the first keeps its 50, and the second round gives the
    // other 30.
    const float perWeight = room / std::reduce(weights.begin(), weights.end());
    settled = true;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      if (weights[i] == 0 || lengths[i] <= weights[i] * perWeight) continue;
      room -= lengths[i];
      weights[i] = 0;
      settled = false;
    }
    for (std::size_t i = 0; settled && i < lengths.size(); ++i) {
      if (weights[i] > 0) lengths[i] = weights[i] * perWeight;
    }
    // Ends the loop once every item has kept its least length, before the next round would divide
    // by a zero sum.
    settled |= std::ranges::count(weights, 0.0f) == std::ssize(weights);
  }
}

/// As `Grow`, but none passes its limit (zero is none). Answers the room that none of them could take.
float GrowWithin(std::vector<float>& lengths, std::vector<float> weights, std::span<const float> limits, float room) {
  while (std::ranges::any_of(weights, [](float weight) { return weight > 0; })) {
    std::vector<float> grown = lengths;
    Grow(grown, weights, room);
    bool capped = false;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      if (weights[i] == 0 || limits[i] == 0 || grown[i] <= limits[i]) continue;
      // With equal weights, room 100 and a limit of 30 on the first of two items, that one is
      // fixed at 30 and the next round gives the other 70. If both had that limit, 40 would be
      // left over.
      room -= lengths[i] = limits[i];
      weights[i] = 0;
      capped = true;
    }
    // A round that hit a limit is thrown away, since its shares were worked out before the capped
    // items gave room back.
    if (capped) continue;
    lengths = std::move(grown);
    return 0;
  }
  return room;
}

float LimitOf(const Node& item, float Vec2::*axis) {
  const LayoutItem::Settings& settings = LayoutSettingsOf(item);
  return Vec2{settings.maxWidth, settings.maxHeight}.*axis;
}

}  // namespace

void LinearLayout::Describe(Fields& f) {
  f("gap", m_gap);
  f("padding", m_padding);
  f("justify", m_justify);
  f("align", m_align);
  f("reverse", m_reverse);
}

void LinearLayout::SetGap(float gap) {
  m_gap = gap;
  node().InvalidateLayout();
}

void LinearLayout::SetPadding(const Insets& padding) {
  m_padding = padding;
  node().InvalidateLayout();
}

void LinearLayout::SetJustify(Align justify) {
  m_justify = justify;
  node().InvalidateLayout();
}

std::vector<Node*> LinearLayout::OrderedItems() const {
  std::vector<Node*> items = Items();
  if (m_reverse) std::ranges::reverse(items);
  return items;
}

// Those that grow keep their proportions, so the most demanding of them decides for all.
Extent LinearLayout::TotalAlong(std::span<Node* const> items, std::span<const Extent> extents) const {
  Extent total;
  float weights = 0;
  float perWeight = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    total.min += extents[i].min;
    if (const float grow = WeightOf(*items[i]); grow > 0) {
      weights += grow;
      // With weights 1 and 2 and preferred lengths 30 and 100, the second asks for 50 per weight,
      // so together they prefer 150.
      perWeight = std::max(perWeight, extents[i].preferred / grow);
    } else {
      total.preferred += extents[i].preferred;
    }
  }
  total.preferred += weights * perWeight;
  return Padded(total, GapsBetween(items.size(), m_gap));
}

std::vector<LinearLayout::Span> LinearLayout::ShareAlong(std::span<Node* const> items, float Vec2::*axis,
                                                         std::span<const Extent> extents, float room) const {
  std::vector<float> lengths;
  std::vector<float> weights;
  std::vector<float> limits;
  float spare = room - GapsBetween(items.size(), m_gap);
  float growing = 0;
  float slack = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool grows = weights.emplace_back(WeightOf(*items[i])) > 0;
    // Growing items start from their least length and the others from their preferred one, so only
    // the others add to `slack`.
    spare -= lengths.emplace_back(grows ? extents[i].min : extents[i].preferred);
    limits.push_back(LimitOf(*items[i], axis));
    growing += grows ? lengths[i] : 0;
    slack += lengths[i] - extents[i].min;
  }

  if (spare < 0 && slack > 0) {
    // Items give way in proportion to what they can lose. With 20 too little and a slack of 40,
    // each goes half way to its least length. At a factor of 1 the spare stays negative and the
    // row or column overflows.
    const float squeeze = std::min(-spare / slack, 1.0f);
    for (std::size_t i = 0; i < items.size(); ++i) lengths[i] = Lerp(lengths[i], extents[i].min, squeeze);
    spare += slack * squeeze;
  } else if (spare > 0) {
    // The least lengths of growing items were already taken off `spare`, so they are added back to
    // the room being shared. With no growing item the spare comes back unchanged.
    spare = GrowWithin(lengths, std::move(weights), limits, growing + spare);
  }

  // A spare of 40 among three items widens each of the two gaps by 20. A single item has no gap to
  // widen and is centred.
  const bool spread = m_justify == Align::Stretch && spare > 0 && items.size() > 1;
  const float gap = m_gap + (spread ? spare / static_cast<float>(items.size() - 1) : 0);
  float start = spread ? 0 : OffsetFor(m_justify, spare);
  std::vector<Span> spans;
  // Each span takes the old `start`, which then moves on past the item and its gap.
  for (const float length : lengths) spans.push_back({std::exchange(start, start + length + gap), length});
  return spans;
}

LinearLayout::Span LinearLayout::FitAcross(const Node& item, float Vec2::*axis, Extent extent, float room) const {
  const LayoutItem::Settings& settings = LayoutSettingsOf(item);
  const Align align = settings.alignSelf.value_or(m_align);
  const bool stretched = align == Align::Stretch && CanStretch(item, axis);
  float length = stretched ? room : std::min(extent.preferred, room);
  if (const float limit = LimitOf(item, axis); limit > 0) {
    length = std::min(length, limit);
  }
  // Applied last, so an item keeps its least length even where that exceeds the room or its limit.
  length = std::max(length, extent.min);
  return {OffsetFor(align, room - length), length};
}

void LinearLayout::PlaceInside(Node& item, Span x, Span y) const {
  Place(item, {m_padding.left + x.start, m_padding.top + y.start}, {x.length, y.length});
}

float LinearLayout::WeightOf(const Node& item) const {
  // A length of its own overrides `grow`, and a negative weight counts as none.
  return OwnLength(item, m_axis) > 0 ? 0 : std::max(LayoutSettingsOf(item).grow, 0.0f);
}

Extent Row::ContentWidth() const {
  const auto items = Items();
  return Padded(TotalAlong(items, Widths(items)), padding().total().x);
}

Extent Row::ContentHeight(float width) const {
  const auto items = Items();
  // Widths are shared out first, exactly as `Arrange` does, so that wrapped text is measured at
  // the width it will get. The reverse order is ignored, as it only changes positions.
  const auto spans = ShareAlong(items, &Vec2::x, Widths(items), width - padding().total().x);
  std::vector<Extent> heights;
  for (std::size_t i = 0; i < items.size(); ++i) heights.push_back(MeasureHeight(*items[i], spans[i].length));
  return Padded(Largest(heights), padding().total().y);
}

void Row::Arrange() {
  const auto items = OrderedItems();
  const Vec2 room = node().size() - padding().total();
  const auto spans = ShareAlong(items, &Vec2::x, Widths(items), room.x);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Node& item = *items[i];
    PlaceInside(item, spans[i], FitAcross(item, &Vec2::y, MeasureHeight(item, spans[i].length), room.y));
  }
}

Extent Column::ContentWidth() const { return Padded(Largest(Widths(Items())), padding().total().x); }

Extent Column::ContentHeight(float width) const {
  const auto items = Items();
  return Padded(TotalAlong(items, Heights(items, width)), padding().total().y);
}

void Column::Arrange() {
  const auto items = OrderedItems();
  const Vec2 size = node().size();
  // `Heights` takes the full width, because `Across` subtracts the padding; taking it off here as
  // well would count it twice.
  const auto spans = ShareAlong(items, &Vec2::y, Heights(items, size.x), size.y - padding().total().y);
  for (std::size_t i = 0; i < items.size(); ++i) PlaceInside(*items[i], Across(*items[i], size.x), spans[i]);
}

std::vector<Extent> Column::Heights(std::span<Node* const> items, float width) const {
  std::vector<Extent> heights;
  for (const Node* item : items) heights.push_back(MeasureHeight(*item, Across(*item, width).length));
  return heights;
}

Column::Span Column::Across(const Node& item, float width) const {
  return FitAcross(item, &Vec2::x, MeasureWidth(item), width - padding().total().x);
}

void Grid::Describe(Fields& f) {
  f("columns", m_columns);
  f("cell", m_cell);
  f("gap", m_gap);
  f("padding", m_padding);
  f("centerLastRow", m_centerLastRow);
}

void Grid::SetColumns(int columns) {
  m_columns = columns;
  node().InvalidateLayout();
}

Extent Grid::ContentWidth() const {
  const auto items = Items();
  const Extent cell = CellWidth(items);
  const auto across = [&](std::size_t count, float width) {
    return width * static_cast<float>(count) + GapsBetween(count, m_gap.x) + m_padding.total().x;
  };
  if (m_columns > 0) return {across(m_columns, cell.min), across(m_columns, cell.preferred)};
  // With a free column count the least width is one column and the preferred one a single row.
  // Five cells of 100 with a gap of 10 give 100 and 540, plus padding.
  return {across(items.empty() ? 0 : 1, cell.preferred), across(items.size(), cell.preferred)};
}

Extent Grid::ContentHeight(float width) const {
  const std::vector<float> rows = Divide(Items(), width).rowHeights;
  const float height = std::reduce(rows.begin(), rows.end()) + GapsBetween(rows.size(), m_gap.y) + m_padding.total().y;
  return {height, height};
}

void Grid::Arrange() {
  const auto items = Items();
  const Cells cells = Divide(items, node().size().x);
  const float pitch = cells.width + m_gap.x;
  // One extra gap is added so that every column counts as a whole `pitch`. At a width of 320
  // without padding, cells of 100 and gaps of 10, room 330 holds three pitches of 110 and the row
  // starts at 0.
  const float room = node().size().x - m_padding.total().x + m_gap.x;
  float top = m_padding.top;
  for (std::size_t row = 0; row < cells.rowHeights.size(); ++row) {
    // The last row may hold fewer items than there are columns.
    const std::size_t count = std::min(cells.columns, items.size() - row * cells.columns);
    const Vec2 cell{cells.width, cells.rowHeights[row]};
    float left = m_padding.left + (room - pitch * static_cast<float>(m_centerLastRow ? count : cells.columns)) / 2;
    for (Node* item : std::span(items).subspan(row * cells.columns, count)) {
      const float width = WidthIn(*item, cell.x);
      const Vec2 size{width, CanStretch(*item, &Vec2::y) ? cell.y : MeasureHeight(*item, width).preferred};
      // An item smaller than its cell is centred in it, and `left` moves on by a whole pitch
      // whatever the item's size.
      Place(*item, Vec2{std::exchange(left, left + pitch), top} + (cell - size) / 2, size);
    }
    top += cell.y + m_gap.y;
  }
}

Extent Grid::CellWidth(std::span<Node* const> items) const {
  return m_cell.x > 0 ? Extent{m_cell.x, m_cell.x} : Largest(Widths(items));
}

Grid::Cells Grid::Divide(std::span<Node* const> items, float width) const {
  const float room = width - m_padding.total().x + m_gap.x;
  Cells cells{.width = CellWidth(items).preferred};
  if (m_columns > 0) {
    cells.columns = m_columns;
    // A fixed column count without a cell width divides the room evenly, never going below zero.
    if (m_cell.x <= 0) cells.width = std::max(room / static_cast<float>(m_columns) - m_gap.x, 0.0f);
  } else if (const float pitch = cells.width + m_gap.x; pitch >= 1) {
    // At least one column remains even when a cell is wider than the room. A pitch below 1 skips
    // this, which avoids dividing by zero, and keeps the default count.
    cells.columns = static_cast<std::size_t>(std::max(room / pitch + kTolerance, 1.0f));
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    // A row starts at the set cell height; when that is zero, the items below raise it to the
    // tallest.
    if (i % cells.columns == 0) cells.rowHeights.push_back(m_cell.y);
    if (m_cell.y > 0) continue;
    float& height = cells.rowHeights.back();
    height = std::max(height, MeasureHeight(*items[i], WidthIn(*items[i], cells.width)).preferred);
  }
  return cells;
}

float Grid::WidthIn(const Node& item, float cellWidth) const {
  if (CanStretch(item, &Vec2::x)) return cellWidth;
  const Extent extent = MeasureWidth(item);
  // An item between 40 and 80 wide gets 60 in a cell of 60, 80 in a cell of 100, and 40 in a cell
  // of 30, where it overflows.
  return std::clamp(cellWidth, extent.min, extent.preferred);
}

}  // namespace qf
