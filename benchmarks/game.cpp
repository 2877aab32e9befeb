// The whole game's figures: what a minute of play writes to the disk, a warm start to the town, the memory of its last
// stage and of its live events, and scenes loaded again and again.
// A stepped clock spends no time on the stated waits and fades, so a start's wall time is all work and network.
// bench_idle measures the real window from outside.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "base/format.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/model/scene_names.h"
#include "ratio.h"
#include "support/live_event_entry.h"
#include "support/test_game.h"

namespace {

using namespace qf;

constexpr double kMegabyte = 1024.0 * 1024.0;

/// A line of /proc/self/status, in megabytes.
double StatusMegabytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key) && line[key.size()] == ':') return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

/// Lets the peak of the resident memory start again from what is resident now, once what the games before freed has
/// gone back to the system, so that the peak is the one game's.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

double HeapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / kMegabyte; }

/// What has been written to files below `folder`: every write of the game's own goes through `write`, which this
/// program wraps. The server's folder lies elsewhere.
struct Written {
  std::size_t bytes = 0;
  std::size_t calls = 0;
};
Written written;
std::string countedFolder = "/nowhere/";

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WarmStart() {
  TestGame game;
  game.lessons = true;
  game.Start();
  game.Run("play 30");
  game.Quit();
  std::vector<double> starts;
  for (int i = 0; i < 7; ++i) {
    starts.push_back(Seconds([&] { game.Start(); }));
    game.Quit();
  }
  std::ranges::sort(starts);
  std::printf("Warm starts to the town: best %.3f s, median %.3f s, worst %.3f s\n", starts.front(),
              starts[starts.size() / 2], starts.back());
  PrintFigure("A warm start to the town, the median", starts[starts.size() / 2], "s", 1);

  // What a real clock would spread over a minute, the game's own work of each frame without the drawing.
  game.Start();
  const double minute = Seconds([&] { game.Run("wait 60"); });
  PrintFigure("The idle town's frames without their drawing, for a minute", 100 * minute / 60, "% of a core", 5);
}

/// The bytes and the calls of `write` that the game's data folder receives in a minute of play, past the start. The
/// targets halve what it took before its writes were cut down: 696 KB while every pass reached the disk, and about
/// 1,100 calls.
void MinuteOfPlay() {
  TestGame game;
  game.lessons = true;
  game.Start();
  game.Run("play 30");
  countedFolder = game.dataFolder().string() + "/";
  const Written before = written;
  game.Run("play 60");
  const double kilobytes = static_cast<double>(written.bytes - before.bytes) / 1024.0;
  const auto calls = static_cast<double>(written.calls - before.calls);
  PrintFigure("The bytes written in a minute of play", kilobytes, "KB", 350);
  PrintFigure("The writes in a minute of play", calls, "calls", 550);
}

void LastStage() {
  TestGame game;
  game.lessons = true;
  game.Start();
  const auto stages = static_cast<int>(game.Resolve<cranwork::Content>().contentData()._stageIds.size());
  const double played = Seconds([&] { game.Run(Format("play stage {0}", stages)); });
  ResetPeak();
  game.Run("play 300");
  std::printf("Played from an empty folder to stage %d in %.1f s; resident there %.1f MB, heap %.1f MB\n", stages,
              played, StatusMegabytes("VmRSS"), HeapMegabytes());
  PrintFigure(Format("The peak of resident memory in stage {0}, the last", stages), StatusMegabytes("VmHWM"), "MB",
              250);

  // The loading scene runs the whole pipeline again, as a change of content does.
  const auto reload = [&] {
    game.app().scenes().Load(game::kLoadingScene);
    game.Run("wait 0.1");
    game.Run("start");
    // What the test's own log keeps is not the game's.
    for (auto* lines : {&game.log.infos, &game.log.warnings, &game.log.errors}) std::vector<std::string>().swap(*lines);
  };
  for (int i = 0; i < 5; ++i) reload();
  const double heap = HeapMegabytes();
  const double resident = StatusMegabytes("VmRSS");
  const double time = Seconds([&] {
    for (int i = 0; i < 50; ++i) reload();
  });
  std::printf("50 reloads of the scenes in %.1f s: heap %.2f -> %.2f MB, resident %.1f -> %.1f MB\n", time, heap,
              HeapMegabytes(), resident, StatusMegabytes("VmRSS"));
  PrintFigure("The heap's growth over 50 reloads of the scenes", HeapMegabytes() - heap, "MB", 1);
}

/// Each edition that the back end serves, entered from the main game with its lessons on and played for five minutes.
void LiveEvents() {
  for (const char* content : {"event_001", "event_mi01"}) {
    TestGame game;
    game.lessons = true;
    game::EnterEvent(game, content);
    ResetPeak();
    game.Run("play 300");
    PrintFigure(Format("The peak of resident memory in the live event {0}", content), StatusMegabytes("VmHWM"), "MB",
                250);
  }
}

}  // namespace

// The linker's --wrap names these two.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" ssize_t __real_write(int descriptor, const void* bytes, std::size_t count);

/// Counts what goes to the files below `countedFolder`.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" ssize_t __wrap_write(int descriptor, const void* bytes, std::size_t count) {
  const ssize_t done = __real_write(descriptor, bytes, count);
  char file[4096];
  const ssize_t length = ::readlink(Format("/proc/self/fd/{0}", descriptor).c_str(), file, sizeof file);
  if (done > 0 && length > 0 && std::string_view(file, length).starts_with(countedFolder)) {
    written.bytes += static_cast<std::size_t>(done);
    ++written.calls;
  }
  return done;
}

int main() {
  try {
    MinuteOfPlay();
    WarmStart();
    LastStage();
    LiveEvents();
    return 0;
  } catch (const std::exception& failure) {
    std::printf("The game's figures failed: %s\n", failure.what());
    return 1;
  }
}
