/*
 * Records the geometry that one frame hands to SDL, and replays it without the engine. While a
 * DrawCalls is being built, `recording` points to its list and the wrapper copies each call into
 * it; at other times the wrapper only passes calls on. Drawing and replaying both end by reading a
 * pixel, so that their timings include the device's work.
 */
#include "draw_calls.h"

#include "engine/render/display.h"
#include "engine/render/renderer.h"

namespace qf {
namespace {

std::vector<DrawCalls::Call>* recording = nullptr;

/// Reading a pixel waits for the device.
void Finish(Renderer& renderer) { (void)renderer.display().ReadPixels(1, 1); }

}  // namespace

void DrawAndWait(Renderer& renderer) {
  renderer.Draw();
  Finish(renderer);
}

DrawCalls::DrawCalls(const std::function<void()>& frame) {
  recording = &m_calls;
  frame();
  recording = nullptr;
}

// The vertices are copies, but the textures are bare pointers: those of the recorded frame must
// still exist.
void DrawCalls::Replay(Renderer& renderer) const {
  SDL_Renderer* device = renderer.display().device();
  SDL_RenderClear(device);
  for (const auto& [texture, vertices, indices] : m_calls) {
    SDL_RenderGeometry(device, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }
  Finish(renderer);
}

// The linker sends every call of SDL_RenderGeometry through here, by these names.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" decltype(SDL_RenderGeometry) __real_SDL_RenderGeometry;
extern "C" int __wrap_SDL_RenderGeometry(SDL_Renderer* device, SDL_Texture* texture, const SDL_Vertex* vertices,
                                         int vertexCount, const int* indices, int indexCount) {
  // Copied, because the arrays belong to the caller and may change after the call.
  if (recording) recording->push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
  return __real_SDL_RenderGeometry(device, texture, vertices, vertexCount, indices, indexCount);
}
// NOLINTEND(readability-identifier-naming)

}  // namespace qf
