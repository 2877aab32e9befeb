#pragma once

#include <map>
#include <string>

#include "base/lifetime.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/scene/scenes.h"
#include "support/temp_folder.h"

namespace qf {

/// A headless application on a stepped clock and a temporary data folder.
class TestApp {
 public:
  explicit TestApp(ApplicationSettings settings = {});

  /// Mounts files by asset path.
  void AddAssets(std::map<std::string, std::string> files);
  /// Mounts the game's own art, templates and sounds, as the build packed them.
  void MountContent();
  /// Instantiates a template, given as its text, in the scene.
  Node& Spawn(const std::string& markup);

  /// Steps frames of 1/60 s. The network and the workers are waited for in real time.
  void StepFrames(int count = 1);
  void StepSeconds(double seconds);
  /// Answers false when the condition has not held within that much game time.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, double seconds = 30);

  /// Presses and releases over the middle of the node, hit-tested like a finger, and steps a frame.
  void Tap(const Node& node);
  void Tap(Vec2 screenPoint);
  /// Presses, moves a little each frame, and releases while still moving.
  void Drag(Vec2 from, Vec2 to, int frames = 10);

  [[nodiscard]] Node& scene() const { return app.scenes().scene(); }

  TempFolder folder;
  SteppedClock clock;
  Application app;
  Lifetime lifetime;

 private:
  int m_spawned = 0;
};

}  // namespace qf
