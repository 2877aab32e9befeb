/*
 * Builds, applies and inverts 2D transforms, and converts vectors, insets and colours between JSON
 * and their values. The codecs throw `JsonError` on a wrong count of numbers or a malformed
 * colour. A null leaves a vector or a colour as it was, so a default survives.
 */
#include "engine/scene/geometry.h"

#include <numbers>

#include "base/numeric.h"

namespace qf {

Transform Transform::From(Vec2 position, float degrees, Vec2 scale) {
  // Without a turn the axes are exact and need no trigonometry.
  if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const Vec2 right{std::cos(radians), std::sin(radians)};
  // The y axis is the x axis turned a quarter anticlockwise: 90 degrees gives about (0, 1) and
  // (-1, 0).
  return {right * scale.x, Vec2{-right.y, right.x} * scale.y, position};
}

Rect Transform::Apply(const Rect& rect) const {
  const Vec2 across = xAxis * rect.size().x;
  const Vec2 up = yAxis * rect.size().y;
  // Lengths are absolute since a turned axis can point backwards. A 4 by 2 box turned by 90
  // degrees becomes 2 by 4.
  return Rect::Around(Apply(rect.center()), {std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y)});
}

Transform Transform::Inverse() const {
  const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (determinant == 0) return {{}, {}, {}};
  Transform inverse{Vec2{yAxis.y, -xAxis.y} / determinant, Vec2{-yAxis.x, xAxis.x} / determinant, {}};
  // Chosen so that the inverse sends the old origin to zero.
  inverse.origin = -inverse.ApplyToVector(origin);
  return inverse;
}

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

  const std::size_t digits = text.size() < 6 ? 1 : 2;
  float channels[] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * digits < text.size(); ++i) {
    const char* first = text.data() + i * digits;
    unsigned value = 0;
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
    // One digit is divided by 15, so "#F80" gives 1, 0.533 and 0, and alpha stays 1.
    channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
  std::string text = "#";
  for (const float channel : {r, g, b, a}) {
    // 0.5 gives 127.5, which rounds to 128 and is written as "80".
    const long value = std::lround(Clamp01(channel) * 255);
    text += {"0123456789ABCDEF"[value / 16], "0123456789ABCDEF"[value % 16]};
  }
  return text;
}

void FieldCodec<Vec2>::Read(const Json& json, Vec2& value, const FieldOptions& options) {
  if (json.isNull()) return;
  if (json.isObject()) {
    ReadInto(json["x"], value.x);
    ReadInto(json["y"], value.y);
    return;
  }
  const auto numbers = FromJson<std::vector<float>>(json, options);
  if (numbers.empty() || numbers.size() > 2) throw JsonError("expected one or two numbers");
  // A single number is both front and back, so 3 gives (3, 3).
  value = {numbers.front(), numbers.back()};
}

Json FieldCodec<Vec2>::Write(Vec2 value, const FieldOptions&) { return Json::Object{{"x", value.x}, {"y", value.y}}; }

void FieldCodec<Insets>::Read(const Json& json, Insets& value, const FieldOptions& options) {
  const auto sides = FromJson<std::vector<float>>(json, options);
  const std::size_t count = sides.size();
  if (count != 1 && count != 2 && count != 4) throw JsonError("expected one, two or four numbers");
  // The remainder repeats what is given: for 8 and 4, left and right are 8, top and bottom 4.
  value = {sides[0], sides[1 % count], sides[2 % count], sides[3 % count]};
}

Json FieldCodec<Insets>::Write(const Insets& value, const FieldOptions&) {
  return Json::Array{value.left, value.top, value.right, value.bottom};
}

void FieldCodec<Color>::Read(const Json& json, Color& value, const FieldOptions&) {
  if (json.isNull()) return;
  const auto color = Color::Parse(json.AsString());
  if (!color) throw JsonError("'" + json.AsString() + "' is not a colour");
  value = *color;
}

Json FieldCodec<Color>::Write(Color value, const FieldOptions&) { return value.ToHex(); }

}  // namespace qf
