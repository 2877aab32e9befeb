/*
 * Writes short sound recipes to a temporary folder, packs them and checks the number rendered, the
 * samples and the faults reported. The output and work folders last from one Pack to the next
 * within a test, which is how it can tell fresh work from work reused. The last test looks at the
 * game's own bank instead.
 */
#include "game/app/pack/sound_packer.h"

#include <gmock/gmock.h>

#include <cstring>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::HasSubstr;

struct SoundPackerTest : testing::Test {
  int Pack(const std::string& sounds) {
    WriteFileAtomically(folder / "in/a.sound", "voice beep\n  synth {seconds*2} sine {hz} gain -6\n" + sounds,
                        Flush::No);
    return PackSounds(folder / "in", folder / "out", folder / "work");
  }

  TempFolder folder;
};

TEST_F(SoundPackerTest, RendersOnlyWhatChanged) {
  const std::string first = "sound a.ogg step 0.1 peak -6\n  beep 0 C4+E4\n";
  EXPECT_EQ(Pack(first + "sound b.wav step 0.1 peak -6\n  beep 0 C4\n"), 2);
  EXPECT_EQ(Pack(first + "sound b.wav step 0.1 peak -6\n  beep 0 C#4\n"), 1);
  // With b gone from the recipe nothing is rendered, but its old file is still removed.
  EXPECT_EQ(Pack(first), 0);
  EXPECT_FALSE(exists(folder / "out/b.wav"));

  const auto before = ReadFile(folder / "out/a.ogg");
  // Without the work folder a.ogg is rendered again even though it still lies in the output, and
  // must come out byte for byte the same.
  remove_all(folder / "work");
  EXPECT_EQ(Pack(first), 1);
  EXPECT_EQ(ReadFile(folder / "out/a.ogg"), before);
}

TEST_F(SoundPackerTest, ALoopsLastNoteRingsOnAtItsStart) {
  Pack("loop a.f32 step 0.1 peak -20\n  beep 0 . .\n  | . A3\n");
  const std::string bytes = ReadFile(folder / "out/a.f32").value();
  // Four steps of 0.1 seconds at 44100 samples a second. The voice sounds for two steps, so the A3
  // on the fourth runs one step past the end and is mixed into the first.
  std::vector<float> samples(std::size_t{4} * 4410);
  ASSERT_EQ(bytes.size(), samples.size() * sizeof(float));
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  // The crest of a wave of 220 Hz is 50 samples in.
  EXPECT_NEAR(samples[50], 0.1, 0.001);
  // The same place in the second step is silent, as the note has ended by then.
  EXPECT_EQ(samples[4410 + 50], 0);
}

TEST_F(SoundPackerTest, SaysWhereARecipeIsWrong) {
  for (const auto& [recipe, fault] : std::initializer_list<std::pair<std::string, const char*>>{
           {"sound ../a.wav step 1 peak 0", "a.sound:3: expected"},
           {"sound a.wav step 1 peak 0\n  boop 0 C4", "a.sound:4: there is no voice 'boop'"},
           {"sound a.wav step 1 peak 0\n  beep 0 H4", "a.sound:4: 'H4' is not a note"},
           {"loop a.wav step 1 peak 0\n  beep 0 x x x\n  beep 0 x x", "a.sound:5: 2 steps do not fit"},
           {"sound a.wav step 1 peak 0\n  beep 0 .", "a.wav: it is silent"},
           {"voice bad\n  synth 1 kazoo\nsound a.wav step 1 peak 0\n  bad 0 x", "a.wav: sox failed"}}) {
    const std::string& sounds = recipe;
    EXPECT_THAT([&] { Pack(sounds); }, testing::ThrowsMessage<Error>(HasSubstr(fault)));
  }
}

TEST(SoundBank, NamesOnlyPackedFiles) {
  TestGame game;
  game.Start();
  EXPECT_TRUE(game.app().audio().HasEvent("Play_ui_tap"));
  // Splitting at the quotation marks makes each quoted string a piece of its own, so paths are
  // found wherever they stand in the bank.
  for (const std::string& text : Split(game.app().assets().Read("audio/bank.json").value(), '"')) {
    if (text.starts_with("audio/")) EXPECT_TRUE(game.app().assets().Read(text)) << text;
  }
}

}  // namespace
}  // namespace qf::game
