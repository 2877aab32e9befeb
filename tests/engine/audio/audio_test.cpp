/*
 * Drives Audio through named events from a JSON bank served by an in-memory file reader. The main
 * test runs once with SDL's dummy driver and once with a driver name that cannot open, and expects
 * the same events, loops and music state from both. Only audibility and the number of warnings may
 * differ.
 */
#include "engine/audio/audio.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "support/log_capture.h"

namespace qf {
namespace {

constexpr std::string_view kBank = R"({
  "Coin": {"files": ["coin.wav", "missing.wav", "damaged.ogg"], "volume": 0.5},
  "Wind": {"files": ["wind.wav"], "loop": true},
  "Play": {"action": "PlayMusic", "switch": "music", "tracks": {"calm": "calm.wav", "boss": "boss.wav"}},
  "Boss": {"action": "SetSwitch", "switch": "music", "value": "boss"},
  "Pause": {"action": "PauseMusic"},
  "Resume": {"action": "ResumeMusic"}
})";

/// 256 samples of 16-bit silence.
std::string Wave() {
  using namespace std::string_literals;
  // The s suffix keeps the embedded zero bytes, at which a plain literal would end. The sizes must
  // match the data: 256 samples of 2 bytes are 512 = 0x200, and the RIFF size is 36 more, 0x224.
  return "RIFF\x24\2\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0\x88\x58\1\0\2\0\x10\0data\0\2\0\0"s +
         std::string(512, 0);
}

std::optional<std::string> ReadTestFile(std::string_view path) {
  if (path == "bank.json") return std::string(kBank);
  if (path == "typo.json") return R"({"Fine": {}, "Wrong": {"file": "coin.wav"}})";
  // Must come before the .wav test, or "missing.wav" would be served as a good sound.
  if (path.starts_with("missing")) return std::nullopt;
  return path.ends_with(".wav") ? Wave() : "not a sound";
}

class AudioTest : public testing::TestWithParam<std::string> {};

TEST_P(AudioTest, EventsWorkTheSameWithAndWithoutASoundDevice) {
  ::setenv("SDL_AUDIODRIVER", GetParam().c_str(), 1);
  // The driver variable has to be set before Audio is built, since SDL reads it when it opens its
  // audio.
  const LogCapture log;
  Audio audio(ReadTestFile, Audio::Output::Speakers);
  EXPECT_EQ(audio.audible(), GetParam() == "dummy");
  ASSERT_TRUE(audio.LoadBank("bank.json"));
  std::vector<std::string> posted;
  const auto subscription = audio.posted().Subscribe([&](std::string_view name) { posted.emplace_back(name); });

  for (const char* name : {"Coin", "Unknown", "Coin", "Coin", "Wind"}) audio.PostEvent(name);
  // An unknown name is not announced, while a Coin is announced on each post, whichever of its
  // files are usable.
  EXPECT_THAT(posted, testing::ElementsAre("Coin", "Coin", "Coin", "Wind"));
  // With a device, Coin's missing and damaged files account for the two warnings; the silent run
  // logs none.
  EXPECT_EQ(log.warnings.size(), audio.audible() ? 2 : 0);
  EXPECT_TRUE(audio.IsLooping("Wind"));
  audio.StopEvent("Wind");
  EXPECT_FALSE(audio.IsLooping("Wind"));

  audio.SetSwitch("music", "calm");
  // A switch only selects a track. The value is remembered, and Play then starts with calm.
  EXPECT_EQ(audio.musicTrack(), "");
  audio.PostEvent("Play");
  EXPECT_EQ(audio.musicTrack(), "calm.wav");
  audio.PostEvent("Pause");
  audio.PostEvent("Boss");
  EXPECT_EQ(audio.musicTrack(), "boss.wav");
  // Changing the track during a pause must not start the music again.
  EXPECT_TRUE(audio.musicPaused());
  audio.PostEvent("Resume");
  EXPECT_FALSE(audio.musicPaused());
  audio.StopAll();
  EXPECT_EQ(audio.musicTrack(), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioTest, testing::Values("dummy", "none"));

TEST(SoundBankTest, ABadBankIsLoggedAndAddsNothing) {
  const LogCapture log;
  Audio audio(ReadTestFile, Audio::Output::Silent);
  EXPECT_FALSE(audio.LoadBank("missing.json"));
  EXPECT_FALSE(audio.LoadBank("typo.json"));
  // Fine stands before the faulty entry and is still not added: a bank loads whole or not at all.
  EXPECT_FALSE(audio.HasEvent("Fine"));
  EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("missing.json"), testing::HasSubstr("Wrong")));
}

}  // namespace
}  // namespace qf
