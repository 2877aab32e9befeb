/*
 * Packs a small content tree in a temporary folder and checks how the output follows the sources.
 * The fixture writes a tree that packs without a fault; the tests then add, edit or remove files
 * and pack again, and compare the files made or the text of the Error caught.
 */
#include "game/app/pack/pack.h"

#include <gmock/gmock.h>

#include "engine/assets/zip_archive.h"
#include "support/temp_folder.h"

namespace qf::game {
namespace {

using testing::HasSubstr;

struct PackTest : testing::Test {
  PackTest() {
    std::filesystem::create_directories(folder / "content/art");
    Write("bundles.json", R"({"builtIn": ["text/", "resources/", "templates/ui/"],
                              "bundles": {"main/a.hd": [""], "events/b": ["events/"]}})");
    Write("resources/AssetBundleSettings.json", R"({"m_mainBundle": "main/"})");
    Write("templates/root/Generators/X.xml", "<node/>");
    Write("templates/root/events/fair.xml", "<node/>");
  }

  void Write(const std::string& name, std::string_view text) {
    WriteFileAtomically(folder / "content" / name, text, Flush::No);
  }

  /// The faults, if any.
  std::string Pack(const std::string& output = "out") {
    try {
      PackContent({folder / "content", folder / output, folder / "work"}, [](std::string_view) {});
      return "";
    } catch (const Error& error) {
      return error.what();
    }
  }

  TempFolder folder;
};

TEST_F(PackTest, FollowsTheSourcesAndGivesTheSameBytes) {
  Write("cdn/Old.txt", "old");
  Write("templates/gone.xml", "<node/>");
  ASSERT_EQ(Pack(), "");
  EXPECT_EQ(ReadFile(folder / "out/cdn/Old.txt"), "old");

  // The removals are packed before the edit below, so that run has only the absence of two files
  // to go by.
  remove(folder / "content/cdn/Old.txt");
  remove(folder / "content/templates/gone.xml");
  ASSERT_EQ(Pack(), "");
  Write("templates/root/Generators/X.xml", "<node id='x'/>");
  ASSERT_EQ(Pack(), "");
  EXPECT_FALSE(exists(folder / "out/cdn/Old.txt"));
  const ZipArchive bundle = ZipArchive::Open(folder / "out/cdn/asset_bundles/main/a.hd");
  // The one entry is X.xml: gone.xml has left the bundle, and fair.xml, which lies under events/,
  // is not in it.
  EXPECT_EQ(bundle.entries().size(), 1u);
  EXPECT_EQ(bundle.Read("assets/assets/dynamic/generators/x.template"), "<node id='x'/>");

  // The output folder is new but the work folder is the same; the file reached over three runs
  // must equal the one written here in a single run.
  ASSERT_EQ(Pack("afresh"), "");
  EXPECT_EQ(ReadFile(folder / "out/cdn/asset_bundles/asset_bundles"),
            ReadFile(folder / "afresh/cdn/asset_bundles/asset_bundles"));
}

TEST_F(PackTest, NamesTheFaultsOfTemplatesAndSparesPieces) {
  // The width is no number until a use gives w, yet the piece packs alone. With w='wide' the fault
  // is reported at sized.xml, where the width stands, and not at Bad.xml.
  Write("templates/ui/sized.xml", "<node width='$(w)'><param name='w'/></node>");
  ASSERT_EQ(Pack(), "");

  for (const auto& [markup, fault] : {
           std::pair{"<node>\n<Nonsense/></node>", "ui/Bad.xml:2: unknown component 'Nonsense'"},
           {"<node><slot/>\n<Nonsense/></node>", "ui/Bad.xml:2: unknown component 'Nonsense'"},
           {"<node><slot/>\n\n</nod>", "ui/Bad.xml:3: "},
           {"<image sprite='nothing'/>", "unknown sprite 'nothing'"},
           {"<use template='ui/sized' w='wide'/>", "ui/sized.xml:1: width"},
           {"<use template='/generators/x'/>", "only built-in assets"},
       }) {
    Write("templates/ui/Bad.xml", markup);
    EXPECT_THAT(Pack(), HasSubstr(fault));
  }
  // Bad.xml still holds the last faulty markup and is mended first, so that the fault expected
  // next can only come from screen.xml.
  Write("templates/ui/Bad.xml", "<node/>");
  Write("templates/screen.xml", "<use template='/events/fair'/>");
  EXPECT_THAT(Pack(), HasSubstr("cannot use another group"));
}

}  // namespace
}  // namespace qf::game
