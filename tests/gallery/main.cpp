// The gallery in a window. It prints where "collect" is and each click on it, for window_test.sh.
#include <cstdio>

#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/windowed.h"
#include "engine/ui/button.h"
#include "support/gallery.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

Routine Report(Button& button) {
  // The button's place is read after two frame waits, so the app is already running and has
  // updated the freshly opened gallery by then.
  co_await NextFrame();
  co_await NextFrame();
  const Vec2 point = button.app().renderer().ScreenToWindow(ScreenRect(button.node()).center());
  std::printf("button %.0f %.0f\n", point.x, point.y);
  button.lifetime() += button.onClick().Subscribe([] { std::puts("clicked"); });
}

}  // namespace
}  // namespace qf

int main() {
  // Line buffering hands each line to a script reading a pipe at once, where stdout would
  // otherwise be held back in blocks.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const qf::TempFolder folder;
  const qf::SystemClock clock;
  qf::Application app({.device = {.dataFolder = folder.path()}}, clock);
  // Declared after the app, so the mounts end before it does.
  qf::Lifetime mounts;
  qf::Button& collect = *qf::OpenGallery(app, mounts).Find("collect")->Get<qf::Button>();
  collect.StartRoutine(qf::Report(collect));
  qf::RunWindowed(app);
}
