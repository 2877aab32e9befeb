#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

namespace qf {

class Renderer;

/// Draws a frame, and waits until the device has done so.
void DrawAndWait(Renderer& renderer);

/// The calls that a frame ends in, to be replayed on SDL with nothing to work out.
class DrawCalls {
 public:
  struct Call {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  explicit DrawCalls(const std::function<void()>& frame);

  void Replay(Renderer& renderer) const;

 private:
  std::vector<Call> m_calls;
};

}  // namespace qf
