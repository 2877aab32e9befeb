// A whole frame of the engine against the very draw calls that it ends in, replayed on SDL with nothing to work out.

#include <unistd.h>

#include "base/format.h"
#include "base/random.h"
#include "draw_calls.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/render/canvas.h"
#include "engine/render/pixels.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "ratio.h"

namespace {

using namespace qf;

constexpr int kNodes = 2000;
constexpr int kSprites = 300;
constexpr int kLabels = 50;
constexpr int kPictures = 12;

// An application without a window, filled with moving sprites and changing labels. Frame changes
// the scene, steps it and draws it; Step alone advances the time with no change and no drawing,
// which shows what an idle scene costs.
class BusyScene {
 public:
  BusyScene() : m_app({.device = {.dataFolder = m_folder.path, .headless = true}, .flush = Flush::No}, m_clock) {
    std::vector<SpriteRef> pictures;
    for (int i = 0; i < kPictures; ++i)
      pictures.push_back(Sprite::FromPng(Pixels(96, 96, {200, 120, 40, 220}).ToPng()));

    // A fixed seed puts everything in the same place on each run, so that runs can be compared.
    Random random(1);
    Node& world = m_app.scenes().scene().AddChild("world");
    for (int i = 0; i < kSprites; ++i) {
      Node& node = *m_movers.emplace_back(&world.AddChild("thing"));
      node.SetPosition({random.Range(-5.0f, 5.0f), random.Range(-9.0f, 9.0f)});
      // The pictures take turns, so each of the 12 serves 25 of the 300 sprites.
      node.Add<SpriteRenderer>().SetSprite(pictures[i % kPictures]);
    }
    // Fills up to the 2,000: 300 things and 50 labels leave 1,650 parts, which makes five or six
    // below each thing.
    for (int i = kSprites + kLabels; i < kNodes; ++i) m_movers[i % kSprites]->AddChild("part");

    Node& canvas = m_app.scenes().scene().AddChild("canvas").Add<Canvas>().node();
    for (int i = 0; i < kLabels; ++i) {
      Node& node = canvas.AddChild("label");
      node.SetPlacement(
          {.position = {random.Range(-400.0f, 400.0f), random.Range(-900.0f, 900.0f)}, .sizeDelta = {300, 60}});
      m_labels.emplace_back(&node.Add<Text>())->SetEffects({.outline = 4});
    }
  }

  void Frame() {
    for (Node* node : m_movers) node->SetRotation(node->rotation() + 1);
    // Each label gets a new number on each frame, so no text can be reused from the frame before.
    // The numbers run from 1,000,000 to 9,999,999, so they keep seven digits however long the
    // benchmark runs.
    for (Text* label : m_labels) label->SetText(ToText(1'000'000 + ++m_count % 9'000'000));
    Step();
    DrawAndWait(m_app.renderer());
  }

  void Step() {
    m_clock.Advance(1.0 / 60);
    m_app.Step();
  }

  [[nodiscard]] Renderer& renderer() const { return m_app.renderer(); }
  [[nodiscard]] auto layoutCount() const { return m_app.layoutCount(); }

 private:
  struct Folder {
    Path path = std::filesystem::temp_directory_path() / Format("quillfens-frame-{0}", getpid());
    ~Folder() { std::filesystem::remove_all(path); }
  };

  // The order matters: the application is destroyed before the clock it refers to, and the folder
  // is removed last, once nothing uses it.
  Folder m_folder;
  SteppedClock m_clock;
  Application m_app;
  std::vector<Node*> m_movers;
  std::vector<Text*> m_labels;
  int m_count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  BusyScene scene;
  // One frame is recorded up front and stands for all the later ones, which change angles and
  // digits but add no nodes. The calls borrow the scene's textures, so the scene is declared first
  // and outlives them.
  const DrawCalls calls([&] { scene.Frame(); });

  benchmark::RegisterBenchmark("Frame", [&](benchmark::State& state) {
    for (auto _ : state) scene.Frame();
  });
  benchmark::RegisterBenchmark("DrawCallsAlone", [&](benchmark::State& state) {
    for (auto _ : state) calls.Replay(scene.renderer());
  });
  benchmark::RegisterBenchmark("UnchangedUndrawnFrame", [&](benchmark::State& state) {
    // Any changes of an earlier Frame were already stepped there, so the count must not move at
    // all here, however many iterations run.
    const auto before = scene.layoutCount();
    for (auto _ : state) scene.Step();
    if (scene.layoutCount() != before) state.SkipWithError("a frame in which nothing changed did layout");
  });
  return RunBenchmarks(
      argc, argv,
      {{"2,000 nodes, 300 sprites and 50 changing labels, over their draw calls", "Frame", "DrawCallsAlone", 1.5}});
}
