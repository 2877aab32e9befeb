/*
 * Checks which sounds the audio manager starts, stops and mutes as scenes, signals and preferences
 * change. A small JSON bank maps event names to actions, the manager posts those names, and the
 * outcome is read back from the engine's Audio object. Frames are stepped by hand, so fades and
 * delayed events are checked at a known time.
 */
#include "game/services/audio_manager.h"

#include <gmock/gmock.h>

#include "engine/audio/audio.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/model/game_signals.h"
#include "game/services/background_music.h"
#include "services_fixture.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

// Names left out of the bank matter too: a screen or an explosion without its own entry falls back
// or stays silent.
constexpr const char* kBank = R"({
  "Play_music": {"action": "PlayMusic", "switch": "music", "tracks": {"town": "audio/town", "boss": "audio/boss"}},
  "Switch_music_ingame": {"action": "SetSwitch", "switch": "music", "value": "town"},
  "Switch_music_bossfight": {"action": "SetSwitch", "switch": "music", "value": "boss"},
  "Pause_music": {"action": "PauseMusic"}, "Resume_music": {"action": "ResumeMusic"},
  "Stop_music": {"action": "StopMusic"}, "Play_environment": {"files": ["audio/wind"], "loop": true},
  "Play_Show_Store": {"files": ["audio/a"]}, "Play_Show_GenericScreen": {"files": ["audio/a"]},
  "Play_Start_Explosion_soft_currency": {"files": ["audio/a"]}})";

class Sound : public testing::Test, public ServicesApp {
 protected:
  // Member initialisers run before this body, so the manager is resolved before the bank is added.
  Sound() { AddAssets({{"audio/bank.json", kBank}}); }

  [[nodiscard]] bool windBlows() const { return audio.IsLooping(AudioManager::kEnvironmentSound); }

  Audio& audio = app.audio();
  AudioManager& manager = Get<AudioManager>();
};

TEST_F(Sound, MusicAndAmbienceFollowTheFightAndEndWithTheGameScene) {
  Load(kGameScene);
  manager.PlayOverallMusic();
  manager.PlayEnvironmentSound();
  manager.PauseOverallMusic();
  // Pauses do not add up: after two of them the boss music still plays.
  manager.PauseOverallMusic();
  EXPECT_TRUE(audio.musicPaused());

  app.signalBus().Fire<OnBossFightStartSignal>();
  manager.PlayBossfightMusic();
  EXPECT_EQ(audio.musicTrack(), "audio/boss");
  EXPECT_FALSE(audio.musicPaused());
  EXPECT_FALSE(windBlows());
  app.signalBus().Fire<OnBossFightEndSignal>();
  EXPECT_TRUE(windBlows());

  Load(kLoadingScene);
  // The signal that brought the wind back above has no effect once the game scene is gone.
  app.signalBus().Fire<OnBossFightEndSignal>();
  EXPECT_EQ(audio.musicTrack(), "");
  EXPECT_FALSE(windBlows());
  manager.PlayOverallMusic();
  EXPECT_EQ(audio.musicTrack(), "audio/town");
}

TEST_F(Sound, MuteChoicesAreKeptAndFaded) {
  app.preferences().SetInt("IsMutedSFX", 1);
  StepSeconds(2);
  manager.PlayEnvironmentSound();
  EXPECT_FALSE(windBlows());
  EXPECT_EQ(audio.parameter(Audio::kEffectsVolume), 0);

  manager.SetSFXMute(false);
  manager.SetMusicMute(true);
  StepFrames();
  EXPECT_EQ(audio.parameter(Audio::kEffectsVolume), 100);
  // 100 less a sixth is 83.3: muting the music fades, while the effects are already back at 100
  // after the same step.
  EXPECT_NEAR(audio.parameter(Audio::kMusicVolume), 83.3, 0.1);
  EXPECT_EQ(app.preferences().GetInt("IsMutedMusic"), 1);
}

TEST_F(Sound, ScreensAndExplosionsPickTheirEvents) {
  StepFrames();
  std::vector<std::string> posted;
  const auto subscription = audio.posted().Subscribe([&](std::string_view name) { posted.emplace_back(name); });
  manager.PostEvent("Play_environment", 1);
  manager.PostShowScreenSound("Store");
  manager.PostShowScreenSound("Inbox");
  manager.PostHideScreenSound("Store");
  manager.PostExplosionStartSound("moon_soft_currency");
  manager.PostExplosionStartSound("time_skip");
  StepSeconds(1.1);
  // Inbox has no event of its own and gets the generic one, moon_soft_currency loses its moon_
  // prefix, and hiding Store and time_skip post nothing. Play_environment was asked for first but
  // waits 1 second.
  EXPECT_THAT(posted, ElementsAre("Play_Show_Store", "Play_Show_GenericScreen", "Play_Start_Explosion_soft_currency",
                                  "Play_environment"));
}

TEST_F(Sound, OneBackgroundMusicOutlivesItsScene) {
  Load(kLoadingScene);
  // Two copies are spawned, but one is left, and it must survive the change of scene.
  for (int i = 0; i < 2; ++i) Spawn(R"(<node><BackgroundMusic m_startEvent="Play_environment" Game="town"/></node>)");
  Load(kGameScene);
  EXPECT_EQ(app.scenes().root().FindAllInChildren<BackgroundMusic>().size(), 1u);
  EXPECT_TRUE(windBlows());
  EXPECT_EQ(audio.switchValue("scene"), "town");
}

}  // namespace
}  // namespace qf::game
