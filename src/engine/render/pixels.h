#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace qf {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(Rgba, Rgba) = default;
};

/// A picture in memory, in rows from the top, with straight alpha.
struct Pixels {
  Pixels() = default;
  Pixels(int columns, int rows, Rgba fill = {})
      : width(columns), height(rows), data(static_cast<std::size_t>(columns) * rows, fill) {}

  /// Frees the surface. Both are empty when there is no picture.
  [[nodiscard]] static Pixels Take(SDL_Surface* surface);
  [[nodiscard]] static Pixels FromPng(std::string_view bytes);
  [[nodiscard]] std::string ToPng() const;

  [[nodiscard]] bool empty() const { return data.empty(); }
  [[nodiscard]] int pitch() const { return width * static_cast<int>(sizeof(Rgba)); }
  [[nodiscard]] Rgba& at(int x, int y) { return data[static_cast<std::size_t>(y) * width + x]; }
  [[nodiscard]] const Rgba& at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }

  /// Odd sides are rounded up.
  [[nodiscard]] Pixels Halved() const;
  /// With a transparent frame around it.
  [[nodiscard]] Pixels Padded(int margin) const;
  /// Its shape in white, grown by a radius for which it must have room.
  [[nodiscard]] Pixels Silhouette(float radius) const;
  void MakeGrey();
  /// Gives transparent pixels the colour of a visible neighbour, so that smoothing mixes no black into an edge.
  void BleedEdges();

  int width = 0;
  int height = 0;
  std::vector<Rgba> data;
};

}  // namespace qf
