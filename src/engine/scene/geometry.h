#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "base/fields.h"

// Everywhere in the engine x points right, y points up, and angles are degrees anticlockwise.
namespace qf {

/// Authored as "x y", or as one number for both.
struct Vec2 {
  float x = 0;
  float y = 0;

  [[nodiscard]] float length() const { return std::hypot(x, y); }

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr Vec2 operator/(Vec2 a, float divisor) { return {a.x / divisor, a.y / divisor}; }
  constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
  constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Rect {
  Vec2 min;
  Vec2 max;

  [[nodiscard]] static constexpr Rect Around(Vec2 center, Vec2 size) { return {center - size / 2, center + size / 2}; }

  [[nodiscard]] constexpr Vec2 size() const { return max - min; }
  [[nodiscard]] constexpr Vec2 center() const { return (min + max) / 2; }
  [[nodiscard]] constexpr bool empty() const { return max.x <= min.x || max.y <= min.y; }
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
  /// Where a point lies in it, from (0, 0) at `min` to (1, 1) at `max`.
  [[nodiscard]] constexpr Vec2 Normalized(Vec2 p) const { return {(p.x - min.x) / size().x, (p.y - min.y) / size().y}; }
  [[nodiscard]] constexpr bool Overlaps(const Rect& other) const { return !Intersection(other).empty(); }
  [[nodiscard]] constexpr Rect Union(const Rect& other) const {
    return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
            {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
  }
  [[nodiscard]] constexpr Rect Intersection(const Rect& other) const {
    return {{std::max(min.x, other.min.x), std::max(min.y, other.min.y)},
            {std::min(max.x, other.max.x), std::min(max.y, other.max.y)}};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Authored as "left top right bottom", "horizontal vertical" or one number for all four.
struct Insets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  [[nodiscard]] constexpr Vec2 total() const { return {left + right, top + bottom}; }
};

/// An affine map: a point p goes to `origin + xAxis * p.x + yAxis * p.y`.
struct Transform {
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 origin;

  /// Scales, then rotates, then moves.
  [[nodiscard]] static Transform From(Vec2 position, float degrees, Vec2 scale);

  [[nodiscard]] constexpr Vec2 ApplyToVector(Vec2 v) const { return xAxis * v.x + yAxis * v.y; }
  [[nodiscard]] constexpr Vec2 Apply(Vec2 point) const { return origin + ApplyToVector(point); }
  /// The upright box around the mapped rectangle.
  [[nodiscard]] Rect Apply(const Rect& rect) const;
  /// A map with a scale of zero has no inverse, and gives the one that sends every point to the origin.
  [[nodiscard]] Transform Inverse() const;

  friend constexpr Transform operator*(const Transform& outer, const Transform& inner) {
    return {outer.ApplyToVector(inner.xAxis), outer.ApplyToVector(inner.yAxis), outer.Apply(inner.origin)};
  }
};

/// Channels run from 0 to 1. Authored as "#RGB", "#RRGGBB" or "#RRGGBBAA".
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  [[nodiscard]] static std::optional<Color> Parse(std::string_view text);
  [[nodiscard]] std::string ToHex() const;
  [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr bool operator==(Color, Color) = default;
};

// `t` is not clamped, so that an ease can overshoot.
[[nodiscard]] constexpr float Lerp(float from, float to, float t) { return from + (to - from) * t; }
[[nodiscard]] constexpr double Lerp(double from, double to, float t) { return from + (to - from) * t; }
[[nodiscard]] constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }
[[nodiscard]] constexpr Color Lerp(Color from, Color to, float t) {
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& json, Vec2& value, const FieldOptions& options);
  static Json Write(Vec2 value, const FieldOptions& options);
};

template <>
struct FieldCodec<Insets> {
  static void Read(const Json& json, Insets& value, const FieldOptions& options);
  static Json Write(const Insets& value, const FieldOptions& options);
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& json, Color& value, const FieldOptions& options);
  static Json Write(Color value, const FieldOptions& options);
};

}  // namespace qf
