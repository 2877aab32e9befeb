/*
 * Packs the game's content: three folders start from the build's defaults, flags may replace them,
 * and PackContent reports line by line on standard output.
 */
#include <iostream>

#include "command_line.h"
#include "game/app/pack/pack.h"

int main(int argc, char** argv) {
  qf::Path content = QUILLFENS_CONTENT_FOLDER;
  qf::Path output = qf::ProgramFolder().parent_path() / "share/quillfens";
  qf::Path work = qf::ProgramFolder().parent_path() / "pack";

  qf::CommandLine app("quillfens-pack", "Checks the game's content and packs it.");
  // Only this folder has to exist beforehand; a wrong path ends in exit code 2 before any packing.
  app.add_option("--content", content, "The sources")->check(CLI::ExistingDirectory)->capture_default_str();
  app.add_option("--output", output, "Where the packed content goes")->capture_default_str();
  app.add_option("--work", work, "Where to remember what is packed already")->capture_default_str();

  return app.Run(argc, argv, [&] {
    qf::game::PackContent({content, output, work}, [](std::string_view line) { std::cout << line << '\n'; });
    return 0;
  });
}
