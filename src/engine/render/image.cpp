/*
 * Turns an image's rectangle, sprite, fill and gradient into polygons for the painter. Draw()
 * picks one layout: a single picture, nine slices, tiles or a repeated texture rectangle. All of
 * them call UseSprite() first and end in DrawPatch(), which crops, sweeps, tints and mirrors a
 * patch. Straight fills are cut beforehand by FilledPart().
 */
#include "engine/render/image.h"

#include <cmath>
#include <numbers>

#include "base/numeric.h"
#include "engine/render/painter.h"

namespace qf {
namespace {

/// A convex outline: a rectangle, less what two straight cuts take off it.
struct Outline {
  // A rectangle has 4 corners and a straight cut adds at most one to a convex outline, so two cuts
  // reach 6.
  std::array<Vec2, 8> points;
  std::size_t count = 0;

  /// The part on the side of a line through `origin` that `normal` points to.
  [[nodiscard]] Outline Cut(Vec2 origin, Vec2 normal) const {
    const auto side = [&](Vec2 p) { return (p.x - origin.x) * normal.x + (p.y - origin.y) * normal.y; };
    Outline kept;
    for (std::size_t i = 0; i < count; ++i) {
      const Vec2 from = points[i];
      const Vec2 to = points[(i + 1) % count];
      if (side(from) >= 0) kept.points[kept.count++] = from;
      // The crossing lies where the signed distance falls to 0: from 3 to -1 that is 3/4 of the
      // way. The strict test keeps a corner on the line from being added twice.
      if (side(from) * side(to) < 0) kept.points[kept.count++] = Lerp(from, to, side(from) / (side(from) - side(to)));
    }
    return kept;
  }
};

}  // namespace

void Image::Describe(Fields& f) {
  SpriteGraphic::Describe(f);
  f("fit", m_fit);
  f("pixelScale", m_pixelScale);
  f("fill", m_fill);
  f("fillReversed", m_fillReversed);
  f("fillAmount", m_fillAmount);
  f("gradient", m_gradient);
  f("gradientSideways", m_gradientSideways);
  Vec2 textureOffset = m_textureRect.min;
  Vec2 textureSize = m_textureRect.size();
  f("textureOffset", textureOffset);
  f("textureSize", textureSize);
  if (textureSize.x <= 0 || textureSize.y <= 0) throw JsonError("textureSize must be above 0");
  m_textureRect = {textureOffset, textureOffset + textureSize};
  // DrawPatch() reads both entries whenever the list is not empty.
  if (!m_gradient.empty() && m_gradient.size() != 2) throw JsonError("a gradient has two colours");
  if (m_pixelScale <= 0) throw JsonError("pixelScale must be above 0");
}

void Image::SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }

void Image::SetFill(ImageFill fill, bool reversed) {
  m_fill = fill;
  m_fillReversed = reversed;
}

Vec2 Image::PreferredSize() const { return sprite() ? sprite()->size() * m_pixelScale : Vec2{}; }

void Image::Draw(Painter& painter) const {
  const Rect rect = node().rect();
  if (rect.empty() || m_fillAmount <= 0 || !painter.Sees(rect)) return;

  if (sprite() && m_textureRect != kWholeSprite) return DrawTextureRect(painter, rect);
  ImageFit fit = sprite() ? m_fit : ImageFit::Stretch;
  if (fit == ImageFit::Auto) fit = sprite()->hasBorder() ? ImageFit::Sliced : ImageFit::Stretch;
  // The slices are laid out over the filled part alone, so a partly full bar keeps the borders at
  // both ends.
  if (fit == ImageFit::Sliced) return DrawSliced(painter, FilledPart(rect));
  if (fit == ImageFit::Tiled) return DrawTiled(painter, rect);

  const Vec2 pixels = sprite() ? sprite()->size() : rect.size();
  const auto [least, most] = std::minmax({rect.size().x / pixels.x, rect.size().y / pixels.y});
  // A 100 by 50 sprite in a 200 by 200 rectangle has ratios 2 and 4: Contain draws it 200 by 100,
  // while covering makes it 400 by 200 and the rectangle crops it. Without a sprite both ratios
  // are 1.
  const float pixelSize = fit == ImageFit::Contain ? least : most;
  const Rect picture = fit == ImageFit::Stretch ? rect : Rect::Around(rect.center(), pixels * pixelSize);
  const Rect whole = picture.Intersection(rect);
  UseSprite(painter, pixelSize);
  DrawPatch(painter, picture, kWholeSprite, whole, FilledPart(whole));
}

Rect Image::FilledPart(Rect rect) const {
  if (m_fill == ImageFill::Radial) return rect;
  // At 0.25 a width of 200 loses 150, from the right, or from the left when reversed. A vertical
  // fill keeps the bottom, or the top when reversed.
  const Vec2 unfilled = rect.size() * (1 - Clamp01(m_fillAmount));
  const Vec2 cut = m_fill == ImageFill::Horizontal ? Vec2{unfilled.x, 0} : Vec2{0, unfilled.y};
  return m_fillReversed ? Rect{rect.min + cut, rect.max} : Rect{rect.min, rect.max - cut};
}

void Image::DrawSliced(Painter& painter, const Rect& rect) const {
  const Insets& border = sprite()->border();
  const Vec2 pixels = sprite()->size();
  // Borders that do not fit shrink on both axes, which keeps corners round.
  float scale = m_pixelScale;
  if (border.total().x > 0) scale = std::min(scale, rect.size().x / border.total().x);
  if (border.total().y > 0) scale = std::min(scale, rect.size().y / border.total().y);

  const float x[] = {rect.min.x, rect.min.x + border.left * scale, rect.max.x - border.right * scale, rect.max.x};
  const float y[] = {rect.min.y, rect.min.y + border.bottom * scale, rect.max.y - border.top * scale, rect.max.y};
  const float u[] = {0, border.left / pixels.x, 1 - border.right / pixels.x, 1};
  const float v[] = {0, border.bottom / pixels.y, 1 - border.top / pixels.y, 1};
  UseSprite(painter, scale);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      DrawPatch(painter, {{x[column], y[row]}, {x[column + 1], y[row + 1]}},
                {{u[column], v[row]}, {u[column + 1], v[row + 1]}}, rect, rect);
    }
  }
}

void Image::DrawTiled(Painter& painter, const Rect& rect) const {
  const Vec2 tile = PreferredSize();
  const Rect shown = FilledPart(rect);
  const auto corner = [&](float column, float row) { return rect.min + tile * Vec2{column, row}; };
  UseSprite(painter, m_pixelScale);
  for (float row = 0; corner(0, row).y < rect.max.y; ++row) {
    for (float column = 0; corner(column, 0).x < rect.max.x; ++column) {
      const Rect patch{corner(column, row), corner(column + 1, row + 1)};
      // Flipping happens later, in DrawPatch(), so the unflipped patch does not tell whether a
      // flipped one is in view.
      if (painter.Sees(patch) || flipX() || flipY()) DrawPatch(painter, patch, kWholeSprite, rect, shown);
    }
  }
}

void Image::DrawTextureRect(Painter& painter, const Rect& rect) const {
  const Rect shown = FilledPart(rect);
  const Vec2 size = m_textureRect.size();
  if (size.x <= 0 || size.y <= 0) return;
  // One whole sprite over this much of the rectangle, the first one moved back by the rectangle's offset into it.
  const Vec2 tile{rect.size().x / size.x, rect.size().y / size.y};
  // Taking off the floor works for negative offsets too: -0.25 becomes 0.75. With a tile 200 long,
  // a phase of 0.25 starts the first sprite 50 before the rectangle.
  const Vec2 phase{m_textureRect.min.x - std::floor(m_textureRect.min.x),
                   m_textureRect.min.y - std::floor(m_textureRect.min.y)};
  const Vec2 start = rect.min - tile * phase;
  UseSprite(painter, tile.x / sprite()->size().x);
  for (float y = start.y; y < rect.max.y; y += tile.y) {
    for (float x = start.x; x < rect.max.x; x += tile.x) {
      const Rect patch{{x, y}, {x + tile.x, y + tile.y}};
      if (painter.Sees(patch.Intersection(rect)) || flipX() || flipY())
        DrawPatch(painter, patch, kWholeSprite, rect, shown);
    }
  }
}

void Image::DrawPatch(Painter& painter, const Rect& patch, const Rect& uv, const Rect& whole, const Rect& shown) const {
  const Rect part = patch.Intersection(shown);
  if (part.empty()) return;

  // Mirroring is about the centre of the node's rectangle, not the patch's, so slices and tiles
  // change places as well as turning over.
  const Vec2 pivot = node().rect().center();
  const auto draw = [&](const Outline& outline) {
    std::array<Vertex, 8> vertices;
    for (std::size_t i = 0; i < outline.count; ++i) {
      const Vec2 point = outline.points[i];
      Color tint = color();
      if (!m_gradient.empty()) {
        // Measured over the whole picture, so the gradient runs on across patches. Before any
        // flip, the first colour is at the top, or at the left when sideways.
        const Vec2 place = whole.Normalized(point);
        tint = tint * Lerp(m_gradient[0], m_gradient[1], m_gradientSideways ? place.x : 1 - place.y);
      }
      vertices[i] = {pivot + (point - pivot) * mirror(), uv.min + uv.size() * patch.Normalized(point), tint};
    }
    painter.Polygon({vertices.data(), outline.count});
  };

  const Outline outline{{part.min, {part.max.x, part.min.y}, part.max, {part.min.x, part.max.y}}, 4};
  if (m_fill != ImageFill::Radial || m_fillAmount >= 1) return draw(outline);

  // A sweep of more than half a turn is not convex, so every sweep is drawn in two halves.
  const float half = m_fillAmount * std::numbers::pi_v<float>;
  // The normal that points a quarter turn onward from the ray at this angle. Angles count from the
  // top, clockwise, or the other way when reversed.
  const auto ahead = [&](float angle) {
    return Vec2{m_fillReversed ? -std::cos(angle) : std::cos(angle), -std::sin(angle)};
  };
  for (const float start : {0.0f, half}) {
    // Keeps what is past the first ray and before the second. An amount of 0.75 makes half 135
    // degrees, so the wedges run from 0 to 135 and from 135 to 270.
    draw(outline.Cut(whole.center(), ahead(start)).Cut(whole.center(), -ahead(start + half)));
  }
}

}  // namespace qf
