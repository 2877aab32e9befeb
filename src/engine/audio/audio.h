#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/signal.h"

namespace qf {

class Mixer;
struct SoundEvent;

/// Plays named events. What an event does is authored in a bank, a JSON object of events by name:
///
///     {
///       "Play_coin":    {"files": ["audio/coin_1.wav", "audio/coin_2.wav"], "volume": 0.6},
///       "Play_wind":    {"files": ["audio/wind.ogg"], "loop": true},
///       "Play_music":   {"action": "PlayMusic", "switch": "music", "tracks": {"calm": "audio/calm.ogg"}},
///       "Switch_calm":  {"action": "SetSwitch", "switch": "music", "value": "calm"},
///       "Pause_music":  {"action": "PauseMusic"},
///       "Resume_music": {"action": "ResumeMusic"},
///       "Stop_music":   {"action": "StopMusic"}
///     }
///
/// An event's files take turns. The music loops, and follows its switch for as long as it is on.
class Audio {
 public:
  /// Gives the bytes of a bank or a sound; none when there is no such file.
  using FileReader = std::function<std::optional<std::string>(std::string_view path)>;
  /// `Speakers` falls back to silence on a machine without a sound device. All else works the same in silence.
  enum class Output { Speakers, Silent };

  /// The parameters that are volumes, from 0 to 100. They start at 100.
  static constexpr std::string_view kGlobalVolume = "GlobalVolume";
  static constexpr std::string_view kMusicVolume = "MusicVolume";
  static constexpr std::string_view kEffectsVolume = "SFXVolume";

  Audio(FileReader readFile, Output output);
  ~Audio();

  /// Adds a bank's events, replacing those of the same names. A missing or malformed bank is logged and adds none.
  bool LoadBank(std::string_view path);
  [[nodiscard]] bool HasEvent(std::string_view name) const { return m_events.contains(name); }

  /// Does nothing, and answers false, for an event that no bank has. A looping event plays once at a time.
  bool PostEvent(std::string_view name);
  /// Stops what the event started, without a fade.
  void StopEvent(std::string_view name);
  void StopAll();

  /// Switches and states are one thing here: a group that has a value.
  void SetSwitch(std::string_view group, std::string_view value);
  [[nodiscard]] std::string_view switchValue(std::string_view group) const;

  void SetParameter(std::string_view name, float value);
  [[nodiscard]] float parameter(std::string_view name) const;

  /// Holds all sound while the game is in the background.
  void SetSuspended(bool suspended);

  /// Whether a sound device is open.
  [[nodiscard]] bool audible() const;
  /// The file of the music that is on, paused or not; empty when there is none.
  [[nodiscard]] const std::string& musicTrack() const { return m_musicTrack; }
  [[nodiscard]] bool musicPaused() const { return m_musicPaused; }
  [[nodiscard]] bool IsLooping(std::string_view name) const;
  /// Tells the name of each known event that is posted.
  [[nodiscard]] const Signal<std::string_view>& posted() const { return m_posted; }

 private:
  void Play(std::string_view name, SoundEvent& event);
  void SetMusicEvent(std::string_view name);
  void UpdateMusic();
  void UpdateVolumes();

  FileReader m_readFile;
  /// None in silence.
  std::unique_ptr<Mixer> m_mixer;
  std::map<std::string, std::unique_ptr<SoundEvent>, std::less<>> m_events;
  std::map<std::string, std::string, std::less<>> m_switches;
  std::map<std::string, float, std::less<>> m_parameters;
  std::string m_musicEvent;
  std::string m_musicTrack;
  bool m_musicPaused = false;
  bool m_suspended = false;
  Signal<std::string_view> m_posted;
};

}  // namespace qf
