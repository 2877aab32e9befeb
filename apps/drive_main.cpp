/*
 * Plays the game without a window, taking commands on standard input and answering on standard
 * output. KeptTime gives the stepped clock its start, then Launch and the driver are built on that
 * clock, so that the game and its driver share one time. Each advance is announced to KeptTime
 * through a subscription, and the final time is handed over once serving ends.
 */
#include "base/json.h"
#include "engine/drive/driver.h"
#include "engine/drive/kept_time.h"
#include "game/app/drive/game_commands.h"
#include "launch.h"

namespace qf {
namespace {

int Drive(const LaunchFlags& flags) {
  KeptTime keptTime(flags.settings.device.dataFolder);
  SteppedClock clock(keptTime.StartFrom(SystemClock().UtcNow()));
  Launch launch(flags, clock);

  Driver driver(launch.app(), clock);
  game::AddGameCommands(driver);
  // "setting KEY JSON": the remote setting as the embedded server serves it from now on, to the next start.
  driver.AddCommand("setting", [&launch](std::string_view arguments, Json&) {
    server::Server* server = launch.server();
    if (!server) throw Error("the game plays against another server");
    // Only the first space splits, so the JSON itself may hold spaces.
    const auto space = arguments.find(' ');
    if (space == std::string_view::npos) throw Error("expected a key and a value");
    constexpr std::string_view kPath = "remote_settings.json";
    // Starts from what is published already, so that setting one key keeps the others.
    Json settings = Json::Parse(server->Read(kPath).value_or("{}"));
    settings.Set(std::string(arguments.substr(0, space)), Json::Parse(arguments.substr(space + 1)));
    server->Publish(kPath, settings.Dump());
  });
  // The cast cuts the fraction, and the 1 makes up for it: a step of 1/60 s is 16.67 ms, cut to
  // 16, and 17 is reserved.
  const Subscription keeping = driver.advancing().Subscribe(
      [&](double seconds) { keptTime.Reserve(clock.UtcNow() + static_cast<Millis>(seconds * kSecond) + 1); });

  driver.WaitFrames(1);
  const int exitCode = driver.Serve(stdin, stdout);
  keptTime.Finish(clock.UtcNow());
  return exitCode;
}

}  // namespace
}  // namespace qf

int main(int argc, char** argv) {
  qf::LaunchFlags flags;
  flags.settings.device.headless = true;
  flags.settings.flush = qf::Flush::No;

  qf::CommandLine commandLine(
      "quillfens-drive",
      "The game without a window, on a stepped clock. Reads one command a line (wait, until, "
      "tap, drag, type, back, start, away, play, state, nodes, shot, quit) and answers in JSON.");
  flags.AddTo(commandLine);
  commandLine.add_option("--seed", flags.settings.seed, "Makes every draw of chance repeatable");
  return commandLine.Run(argc, argv, [&] { return qf::Drive(flags); });
}
