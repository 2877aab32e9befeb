/*
 * Plays the game in a window on the system's clock, building the Launch only once the flags have
 * parsed.
 */
#include "engine/render/windowed.h"
#include "launch.h"

int main(int argc, char** argv) {
  qf::LaunchFlags flags;
  qf::CommandLine commandLine("quillfens", "An idle game about lighting up a marsh town.");
  flags.AddTo(commandLine);
  return commandLine.Run(argc, argv, [&] {
    const qf::SystemClock clock;
    qf::Launch launch(flags, clock);
    qf::RunWindowed(launch.app());
    return 0;
  });
}
