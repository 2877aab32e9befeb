/*
 * Decodes, encodes and reworks pictures in memory, leaving file formats to SDL and SDL_image. Take
 * brings a surface into tightly packed RGBA rows, the layout that the other methods count on.
 * Halved, Padded and Silhouette answer new pictures, while MakeGrey and BleedEdges change their
 * own. Since alpha is straight, averages must weigh colours by it, and a transparent pixel can
 * still carry a colour.
 */
#include "engine/render/pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "base/numeric.h"

namespace qf {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

Pixels Pixels::Take(SDL_Surface* surface) {
  // Owned from here on, so the surface is freed on the early return too.
  const Surface original(surface, SDL_FreeSurface);
  const Surface rgba(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
  if (!rgba || rgba->w == 0) return {};
  Pixels pixels(rgba->w, rgba->h);
  const auto* row = static_cast<const std::uint8_t*>(rgba->pixels);
  // Copied row by row, because a surface's pitch may be longer than its pixels.
  for (int y = 0; y < pixels.height; ++y, row += rgba->pitch) SDL_memcpy(&pixels.at(0, y), row, pixels.pitch());
  return pixels;
}

Pixels Pixels::FromPng(std::string_view bytes) {
  // SDL_TRUE closes the stream after loading. A failed load gives a null surface, which Take turns
  // into an empty picture.
  return Take(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_TRUE, "PNG"));
}

std::string Pixels::ToPng() const {
  // The surface borrows the pixels and does not free them; encoding merely reads them, despite the
  // cast.
  const Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(data.data()), width, height, 32, pitch(),
                                                        SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  std::string png;
  SDL_RWops sink{};
  sink.hidden.unknown.data1 = &png;
  // Answering the full count tells SDL that the write succeeded. The stream lives on the stack, so
  // SDL_FALSE below keeps SDL_image from closing it.
  sink.write = [](SDL_RWops* self, const void* bytes, std::size_t size, std::size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    return count;
  };
  if (!view || IMG_SavePNG_RW(view.get(), &sink, SDL_FALSE) != 0) {
    throw Error(std::string("Cannot encode a picture: ") + SDL_GetError());
  }
  return png;
}

Pixels Pixels::Halved() const {
  Pixels half((width + 1) / 2, (height + 1) / 2);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      // At an odd side the last column or row counts twice: of width 5, the third pixel reads
      // column 4 two times.
      const int right = std::min(2 * x + 1, width - 1);
      const int below = std::min(2 * y + 1, height - 1);
      int r = 0, g = 0, b = 0, a = 0;
      for (const Rgba p : {at(2 * x, 2 * y), at(right, 2 * y), at(2 * x, below), at(right, below)}) {
        // Weighted by alpha: one opaque red pixel among three clear ones stays full red, with
        // alpha (255 + 2) / 4 = 64.
        r += p.r * p.a;
        g += p.g * p.a;
        b += p.b * p.a;
        a += p.a;
      }
      if (a > 0) half.at(x, y) = {Byte(r / a), Byte(g / a), Byte(b / a), Byte((a + 2) / 4)};
    }
  }
  return half;
}

Pixels Pixels::Padded(int margin) const {
  Pixels padded(width + 2 * margin, height + 2 * margin);
  for (int y = 0; y < height; ++y) std::copy_n(&at(0, y), width, &padded.at(margin, y + margin));
  return padded;
}

Pixels Pixels::Silhouette(float radius) const {
  const int reach = static_cast<int>(std::ceil(radius));
  Pixels grown(width, height, {255, 255, 255, 0});
  for (int y = reach; y < height - reach; ++y) {
    for (int x = reach; x < width - reach; ++x) {
      const int alpha = at(x, y).a;
      // Pixels nearer to the border than the reach are not visited, which keeps the spread below
      // inside the picture.
      if (alpha == 0) continue;
      // Only the rim spreads. A pixel's coverage tells how far into it the true edge lies.
      const bool inner =
          reach == 0 || std::min({at(x - 1, y).a, at(x + 1, y).a, at(x, y - 1).a, at(x, y + 1).a}) == 255;
      const int spread = inner ? 0 : reach;
      for (int dy = -spread; dy <= spread; ++dy) {
        for (int dx = -spread; dx <= spread; ++dx) {
          const float depth = radius - std::sqrt(static_cast<float>(dx * dx + dy * dy));
          std::uint8_t& covered = grown.at(x + dx, y + dy).a;
          // The current value is the lower bound, so overlapping spreads keep the strongest. With
          // radius 2, a rim alpha of 128 stays 128 at distance 2 and is full at distance 1.
          covered = Byte(std::clamp<int>(alpha + static_cast<int>(depth * 255), covered, 255));
        }
      }
    }
  }
  return grown;
}

void Pixels::MakeGrey() {
  // The weights add up to 256, so white stays 255.
  for (Rgba& p : data) p.r = p.g = p.b = Byte((p.r * 77 + p.g * 150 + p.b * 29) / 256);
}

void Pixels::BleedEdges() {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y).a != 0) continue;
      Rgba strongest;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          // Pixels filled earlier in this pass keep alpha 0 and cannot win here, so colour spreads
          // by one pixel and no further.
          if (at(nx, ny).a > strongest.a) strongest = at(nx, ny);
        }
      }
      at(x, y) = {strongest.r, strongest.g, strongest.b, 0};
    }
  }
}

}  // namespace qf
