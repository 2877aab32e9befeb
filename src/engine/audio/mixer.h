#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace qf {

/// The sound device, for `Audio`. Volumes run from 0 to 1. A file that cannot be played is logged and stays silent.
class Mixer {
 public:
  /// None when there is no sound device.
  [[nodiscard]] static std::unique_ptr<Mixer> Open(Audio::FileReader readFile);
  ~Mixer();

  /// `tag` is what `StopSounds` knows it by. With every channel taken, the sound is dropped.
  void PlaySound(std::string_view tag, const std::string& file, float volume, bool loop);
  void StopSounds(std::string_view tag);
  void StopAllSounds();

  /// Loops the file in place of the music that is on; an empty name only stops that.
  void SetMusic(const std::string& file);

  void SetPaused(bool sounds, bool music);
  void SetVolumes(float sounds, float music);

 private:
  static constexpr int kChannels = 32;

  explicit Mixer(Audio::FileReader readFile);
  Mix_Chunk* Sound(const std::string& file);

  Audio::FileReader m_readFile;
  std::map<std::string, std::shared_ptr<Mix_Chunk>> m_sounds;
  std::array<std::string, kChannels> m_channelTags;
  /// The music streams from these bytes.
  std::string m_musicBytes;
  std::shared_ptr<_Mix_Music> m_music;
};

}  // namespace qf
