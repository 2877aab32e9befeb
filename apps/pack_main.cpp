#include <iostream>

#include "base/format.h"
#include "command_line.h"
#include "engine/assets/art_packer.h"
#include "engine/assets/template_packer.h"

int main(int argc, char** argv) {
  qf::Path content = QUILLFENS_CONTENT_FOLDER;
  qf::Path output = qf::ProgramFolder().parent_path() / "share/quillfens";
  qf::Path work = qf::ProgramFolder().parent_path() / "pack";

  qf::CommandLine app("quillfens-pack", "Checks the game's content and packs it.");
  app.add_option("--content", content, "The sources")->check(CLI::ExistingDirectory)->capture_default_str();
  app.add_option("--output", output, "Where the packed content goes")->capture_default_str();
  app.add_option("--work", work, "Where to remember what is packed already")->capture_default_str();

  return app.Run(argc, argv, [&] {
    const auto art = qf::PackArt({.art = content / "art", .assets = output / "assets", .work = work / "art"});
    std::cout << qf::Format("Art: {0} drawn, {1} unchanged, {2} removed\n", art.drawn, art.unchanged, art.removed);
    std::cout << qf::Format("Templates: {0}\n", qf::PackTemplates(content / "templates", output / "assets"));
    return 0;
  });
}
