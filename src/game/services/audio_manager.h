#pragma once

#include <string>
#include <string_view>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf {
class Audio;
}

namespace qf::game {

/// All of the game's sound. An event is a name in one of the banks, "audio/*.json"; posting an empty or unknown name
/// does nothing. The music's tracks are those that have an event "Switch_<track>".
class AudioManager final : public Injectable, public IInitializable, public ITickable {
 public:
  static constexpr std::string_view DEFAULT_SOUNDTRACK_RESOURCE = "music_ingame";
  static constexpr std::string_view BOSSFIGHT_SOUNDTRACK = "music_bossfight";
  static constexpr std::string_view NONE_SOUNDTRACK = "none";
  static constexpr std::string_view LOCKED_BUTTON = "Play_ui_button_overall_locked";
  static constexpr std::string_view kEnvironmentSound = "Play_environment";
  static constexpr std::string_view kPlayMusic = "Play_music";
  static constexpr std::string_view kStopMusic = "Stop_music";
  static constexpr std::string_view kPauseMusic = "Pause_music";
  static constexpr std::string_view kResumeMusic = "Resume_music";

  explicit AudioManager(Container& container);

  void Initialize() override;
  /// Fades the volumes towards the player's choices.
  void Tick() override;

  void PostEvent(std::string_view name);
  /// After that much game time.
  void PostEvent(std::string_view name, float delaySeconds);
  void StopEvent(std::string_view name);
  void SetSwitch(std::string_view group, std::string_view value);
  [[nodiscard]] bool CheckIfEventExists(std::string_view name) const;

  void PlayLockedSound() { PostEvent(LOCKED_BUTTON); }
  /// "Play_Show_<class>" or "Play_Hide_<class>", or else the generic screen's. For just before each show and hide.
  void PostShowScreenSound(std::string_view screenClass) { PostScreenSound("Play_Show_", screenClass); }
  void PostHideScreenSound(std::string_view screenClass) { PostScreenSound("Play_Hide_", screenClass); }
  /// By the kind of currency that the id names.
  void PostExplosionStartSound(std::string_view currencyId) { PostExplosion("Play_Start_Explosion_", currencyId); }
  void PostExplosionFinishSound(std::string_view currencyId) { PostExplosion("Play_Finish_Explosion_", currencyId); }

  /// The content's own track.
  void PlayOverallMusic() { PlayMusic(m_overallMusicResource); }
  void PlayBossfightMusic() { PlayMusic(BOSSFIGHT_SOUNDTRACK); }
  /// Logs an error for a track that there is not.
  void SwitchOverallMusic(std::string_view track);
  void PauseOverallMusic();
  void ResumeOverallMusic();
  void StopOverallMusic();

  /// The ambience. Pausing stops it without marking it muted, so that `PlayEnvironmentSound` brings it back.
  void PlayEnvironmentSound();
  void PauseEnvironmentSound() { StopEvent(kEnvironmentSound); }
  void MuteEnvironmentSound();
  void UnMuteEnvironmentSound();
  [[nodiscard]] bool IsEnvironmentSoundMuted() const { return m_isEnvironmentSoundMuted; }
  void SetEnvironmentSoundMuted(bool muted) { m_isEnvironmentSoundMuted = muted; }

  /// The player's choices, kept on the device.
  [[nodiscard]] bool MusicMute() const { return m_music.mute; }
  [[nodiscard]] bool SFXMute() const { return m_effects.mute; }
  void SetMusicMute(bool mute) { SetMute(m_music, mute); }
  void SetSFXMute(bool mute) { SetMute(m_effects, mute); }
  /// Takes the choices from the device's preferences.
  void SetupMutePrefs();

  /// For a while, leaving the player's choices as they are. The first pair silences everything, around an advert.
  void MuteApplicationSound();
  void UnmuteApplicationSound();
  void MuteMusic() { m_music.held = true; }
  void UnmuteMusic() { m_music.held = false; }
  void MuteEffects() { m_effects.held = true; }
  void UnmuteEffects() { m_effects.held = false; }

 private:
  struct Channel {
    std::string_view preference;
    std::string_view parameter;
    /// The share of the remaining distance that the volume covers in a second.
    float fadeRate;
    float volume = 0;
    bool mute = false;
    bool held = false;
  };

  void OnSceneLoaded(const std::string& name);
  void OnWorldCreated();
  void SetMute(Channel& channel, bool mute);
  void PlayMusic(std::string_view track);
  void PostScreenSound(std::string_view prefix, std::string_view screenClass);
  void PostExplosion(std::string_view prefix, std::string_view currencyId);

  Audio& m_audio;
  Channel m_music;
  Channel m_effects;
  bool m_isEnvironmentSoundMuted = false;
  bool m_overallMusicPaused = false;
  bool m_overallMusicStopped = true;
  std::string m_overallMusicResource{DEFAULT_SOUNDTRACK_RESOURCE};
  Lifetime m_whileInGame;
  Lifetime m_lifetime;
};

}  // namespace qf::game
