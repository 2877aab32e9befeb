/*
 * Runs the local server until SIGINT or SIGTERM arrives. Serve starts it, prints its URL and
 * sleeps until a signal; returning then destroys the server, so that a stop is an orderly
 * shutdown.
 */
#include <csignal>

#include "command_line.h"
#include "server/server.h"

namespace {

int Serve(const qf::server::ServerSettings& settings) {
  // Blocked before the server's threads start, so that only the wait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const qf::SystemClock clock;
  const qf::server::Server server(settings, clock);
  std::puts(server.url().c_str());
  // Into a pipe, standard output is fully buffered: without the flush, a reader would wait for the
  // URL as long as the server runs.
  std::fflush(stdout);

  int received = 0;
  // Gives 0 once a signal has come, so either one ends in exit code 0.
  return sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
  qf::server::ServerSettings settings;
  qf::CommandLine commandLine("quillfens-server",
                              "The local stand-in for the back end and the content network. Prints its URL.");
  commandLine.add_option("--data-dir", settings.dataFolder, "The folder for the server's state")->required();
  commandLine.add_option("--content-dir", settings.contentFolder, "The packed content, if not that of this build")
      ->check(CLI::ExistingDirectory);
  commandLine.add_option("--port", settings.port, "The loopback port; a free one by default")
      ->check(CLI::Range(0, 65535));
  return commandLine.Run(argc, argv, [&] { return Serve(settings); });
}
