/*
 * Runs an application without a window for tests, and moves it on only when a test steps its
 * clock. Assets come from memory or from the packed folder, and stay mounted as long as the
 * `lifetime` member holds them. Pointer input is fed in as presses, moves and releases with frames
 * stepped between, so that the application handles each as it would in play.
 */
#include "support/test_app.h"

#include "base/format.h"
#include "engine/assets/assets.h"
#include "engine/drive/stepping.h"
#include "engine/render/screen_space.h"
#include "engine/scene/template.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

// Serves files from a map; reading a path that it does not hold throws.
class MemorySource final : public AssetSource {
 public:
  explicit MemorySource(std::map<std::string, std::string> files) : m_files(std::move(files)) {}

  [[nodiscard]] std::vector<std::string> Paths() const override {
    std::vector<std::string> paths;
    for (const auto& file : m_files) paths.push_back(file.first);
    return paths;
  }

  [[nodiscard]] std::string Read(const std::string& path) const override { return m_files.at(path); }

 private:
  std::map<std::string, std::string> m_files;
};

// The data folder and the seed are filled in only where the test gave none, while headless and no
// flushing are forced.
ApplicationSettings Headless(ApplicationSettings settings, const Path& dataFolder) {
  if (settings.device.dataFolder.empty()) settings.device.dataFolder = dataFolder;
  settings.device.headless = true;
  settings.seed = settings.seed.value_or(1);
  settings.flush = Flush::No;
  return settings;
}

}  // namespace

// `folder` and `clock` are declared before `app`, so they exist when it is built and outlive it.
TestApp::TestApp(ApplicationSettings settings) : app(Headless(std::move(settings), folder.path()), clock) {}

void TestApp::AddAssets(std::map<std::string, std::string> files) {
  lifetime += app.assets().Mount(std::make_shared<MemorySource>(std::move(files)));
}

void TestApp::MountContent() {
  lifetime += app.assets().Mount(std::make_shared<FolderSource>(ProgramFolder() / "../share/quillfens/assets"));
}

Node& TestApp::Spawn(const std::string& markup) {
  // The counter gives each markup its own path, test1, then test2, so that a later one does not
  // collide with an earlier.
  const std::string path = Format("templates/test{0}.template", ++m_spawned);
  AddAssets({{path, markup}});
  return Template::Load(app, path)->Instantiate(scene());
}

void TestApp::StepFrames(int count) {
  for (int i = 0; i < count; ++i) StepFrame(app, clock);
}

void TestApp::StepSeconds(double seconds) { StepFrames(FramesIn(seconds)); }

void TestApp::Tap(const Node& node) { Tap(ScreenRect(node).center()); }

// With no frames the drag makes no moves: it presses, releases and steps once.
void TestApp::Tap(Vec2 screenPoint) { Drag(screenPoint, screenPoint, 0); }

void TestApp::Drag(Vec2 from, Vec2 to, int frames) {
  app.input().PointerDown(Pointer::kMouse, from);
  for (int i = 1; i <= frames; ++i) {
    // With 10 frames the pointer goes a tenth of the way each time and reaches `to` on the last.
    // With 0 the loop is skipped, so nothing is divided by zero.
    app.input().PointerMove(Pointer::kMouse, Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    StepFrames();
  }
  app.input().PointerUp(Pointer::kMouse, to);
  StepFrames();
}

bool TestApp::StepUntil(const std::function<bool()>& condition, double seconds) {
  // Qualified because the member of the same name hides the free function.
  return qf::StepUntil(app, clock, condition, seconds);
}

}  // namespace qf
