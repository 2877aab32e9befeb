/*
 * Writes small SVG sources into a temporary art folder and checks how they become sprites.
 * ReadArtSheets is tested alone for expanding parts, formulas and variants, while PackArt is run
 * repeatedly on the same folders, so each run's counts depend on what the run before left there.
 * Mistakes in the sources must surface as an Error that names file, line and cause.
 */
#include "engine/assets/art_packer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/art_sheet.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using testing::AllOf;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

class ArtPackerTest : public testing::Test {
 protected:
  // The wrapper adds no line break, so line numbers in the body match those of the file.
  void Write(const Path& name, const std::string& body) {
    WriteFileAtomically(m_options.art / name, "<svg>" + body + "</svg>", Flush::No);
  }

  TempFolder m_folder;
  ArtPackOptions m_options{m_folder / "art", m_folder / "assets", m_folder / "work"};
};

TEST_F(ArtPackerTest, WorksOutPartsColoursAndVariants) {
  Write("kit.svg", R"(<palette sun="#ff6400"/>
    <part id="dot" r="1" c="sun"><circle r="{r*2+1}" fill="{c}.dark"/><slot/></part>)");
  Write("UI/sheet.svg", R"(<each n="Small Big" r="2 10"><sprite name="{n}" size="8 4" pivot="0.5 0">
    <dot of="{r+1}"><rect if="{n}=Big" width="{r}"/></dot></sprite></each>)");

  const auto sprites = ReadArtSheets(m_options.art);
  ASSERT_EQ(sprites.size(), 2U);
  // Both the folder UI and the name Small are lower-cased in the path.
  EXPECT_EQ(sprites[0].path, "ui/small");
  // With pivot 0.5 0, a width of 8 starts at x -4 and the height of 4 lies wholly above the
  // origin. Small has r = 2, the call passes 3 to the part, and the circle gets 3 * 2 + 1 = 7.
  EXPECT_THAT(sprites[0].svg, AllOf(HasSubstr(R"(viewBox="-4 -4 8 4")"), HasSubstr(R"(r="7" fill="#cc4600")"),
                                    Not(HasSubstr("<rect"))));
  // The slot's width is the sheet's r of 10, not the 11 that the part received.
  EXPECT_THAT(sprites[1].svg, HasSubstr(R"(<rect width="10")")) << "a slot sees the caller's names";
}

TEST_F(ArtPackerTest, DrawsOnlyWhatChangedAndRemovesWhatIsGone) {
  Write("kit.svg", R"(<part id="dot"><circle r="1"/></part>)");
  Write("a.svg", R"(<sprite name="a" size="9 9" border="1 2 3 4"><dot/></sprite><sprite name="b" size="4 4"/>)");
  // Written without the helper, since this file is itself one whole picture, named after its path.
  WriteFileAtomically(m_options.art / "x/c.svg", R"(<svg width="4" height="4"/>)", Flush::No);
  // The three counts are sprites drawn, left as they were, and removed.
  EXPECT_THAT(PackArt(m_options), FieldsAre(3, 0, 0));
  EXPECT_THAT(ReadFile(m_options.assets / "x/c.png").value(), testing::StartsWith("\x89PNG"));
  EXPECT_EQ(ReadFile(m_options.assets / "a.meta"), R"({"border":[1,2,3,4]})");

  Write("kit.svg", R"(<part id="dot"><circle r="2"/></part>)");
  remove(m_options.assets / "b.png");
  // Sprite a is redrawn because it uses the changed part, b because its picture is gone; x/c is
  // kept.
  EXPECT_THAT(PackArt(m_options), FieldsAre(2, 1, 0));

  remove(m_options.art / "a.svg");
  // Both sprites of the deleted sheet go. The count is 2 although a also had a .meta file, so it
  // counts sprites, not files.
  EXPECT_THAT(PackArt(m_options), FieldsAre(0, 1, 2));
  EXPECT_FALSE(exists(m_options.assets / "a.png") || exists(m_options.assets / "a.meta"));
}

TEST_F(ArtPackerTest, NamesTheFileLineAndCauseOfAMistake) {
  Write("kit.svg", R"(<part id="dot" r="1"/><part id="loop"><loop/></part>)");
  const std::pair<std::string, std::string> cases[] = {
      {"<blot/>", "a.svg:2: unknown part 'blot'"},
      {R"(<dot size="2"/>)", "a.svg:2: 'dot' has no parameter 'size'"},
      {R"(<dot of="1 2"/>)", "a.svg:2: too many values"},
      {R"(<g fill="puce"/>)", "a.svg:2: unknown colour 'puce'"},
      {R"(<dot r="{q}"/>)", "a.svg:2: unknown name 'q'"},
      {R"(<dot r="{1/0}"/>)", "a.svg:2: bad formula"},
      {"<loop/>", "kit.svg:1: parts call each other without end"},
      {"<g>", "a.svg:2: Start-end tags mismatch"},
      {R"(</sprite><sprite name="A" size="1 1">)", "a.svg:2: a second sprite 'a'"},
      {R"(</sprite><sprite name="../up" size="1 1">)", "a.svg:2: bad sprite name"},
  };
  for (const auto& [body, message] : cases) {
    Write("a.svg", "<sprite name=\"a\" size=\"4 4\">\n" + body + "</sprite>");
    EXPECT_THAT([&] { PackArt(m_options); }, ThrowsMessage<Error>(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace qf
