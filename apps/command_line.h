#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

namespace qf {

/// The flags of one of our programs, and the frame of its `main`:
///
///     CommandLine commandLine("quillfens-server", "The local stand-in for the back end.");
///     commandLine.add_option("--port", port, "The port to listen on");
///     return commandLine.Run(argc, argv, [&] { return Serve(port); });
class CommandLine : public CLI::App {
 public:
  CommandLine(std::string program, std::string summary) : CLI::App(std::move(summary), std::move(program)) {}

  /// Parses the flags, runs `body` and gives the exit code: the body's own, 0 after `--help`, 2 for a bad flag, and
  /// 1 for an exception. The last two get one line on standard error.
  template <class Body>
  int Run(int argc, const char* const* argv, Body&& body) {
    try {
      parse(argc, argv);
      return body();
    } catch (const CLI::Success& request) {
      return exit(request);
    } catch (const CLI::ParseError& error) {
      std::fprintf(stderr, "%s: %s (see --help)\n", get_name().c_str(), error.what());
      return 2;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", get_name().c_str(), error.what());
      return 1;
    }
  }
};

}  // namespace qf
