/*
 * Plays sounds and music through SDL_mixer, reading files with the function given to `Open`.
 * Sounds are decoded once, kept in `m_sounds` and played on a free channel, whose tag lets
 * `StopSounds` find it again. Music is streamed, so its bytes and stream have to outlive it. The
 * device is open for as long as the `Mixer` lives, and the destructor takes things down in the
 * reverse order.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/log.h"
#include "base/numeric.h"

namespace qf {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kMusicFadeInMillis = 400;
constexpr int kEveryChannel = -1;
constexpr int kForever = -1;

// Rounded to SDL_mixer's scale of 0 to 128: 0.6 gives 76.8, and so 77.
int ToLevel(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }

/// Closed here, since the mixer loses one that it is asked to close when it does not know the format.
std::shared_ptr<SDL_RWops> StreamOver(const std::string& bytes) {
  // A missing file arrives here as empty bytes. The stream does not copy `bytes`, which must
  // outlive it.
  if (bytes.empty()) return nullptr;
  return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

void LogUnplayable(const std::string& file, const std::string& bytes) {
  LogWarning("Cannot play {0}: {1}", file, bytes.empty() ? "there is no such file" : SDL_GetError());
}

}  // namespace

std::unique_ptr<Mixer> Mixer::Open(Audio::FileReader readFile) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) == 0) {
      // The constructor is private, so `make_unique` cannot reach it.
      return std::unique_ptr<Mixer>(new Mixer(std::move(readFile)));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  LogInfo("There is no sound device, so the game is silent: {0}", SDL_GetError());
  return nullptr;
}

Mixer::Mixer(Audio::FileReader readFile) : m_readFile(std::move(readFile)) { Mix_AllocateChannels(kChannels); }

Mixer::~Mixer() {
  // Music and sounds have to be freed while the mixer is still open.
  SetMusic({});
  m_sounds.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // As a display's: the last subsystem to close takes SDL's own state with it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* Mixer::Sound(const std::string& file) {
  if (const auto found = m_sounds.find(file); found != m_sounds.end()) return found->second.get();
  const std::string bytes = m_readFile(file).value_or("");
  const auto stream = StreamOver(bytes);
  Mix_Chunk* sound = stream ? Mix_LoadWAV_RW(stream.get(), SDL_FALSE) : nullptr;
  if (sound) {
    // The chunk holds decoded samples, so the bytes and the stream may go. The map owns it, and
    // callers get a bare pointer. A failed load is not kept, so the next play tries and logs
    // again.
    m_sounds[file].reset(sound, Mix_FreeChunk);
  } else {
    LogUnplayable(file, bytes);
  }
  return sound;
}

void Mixer::PlaySound(std::string_view tag, const std::string& file, float volume, bool loop) {
  Mix_Chunk* sound = Sound(file);
  const int channel = Mix_GroupAvailable(kEveryChannel);
  if (!sound || channel < 0) return;
  // The tag stays after the sound ends, until the channel is used again; halting an idle channel
  // does no harm.
  m_channelTags.at(channel) = tag;
  // A channel keeps the volume of its last sound, so it is set for each one.
  Mix_Volume(channel, ToLevel(volume));
  Mix_PlayChannel(channel, sound, loop ? kForever : 0);
}

void Mixer::StopSounds(std::string_view tag) {
  for (int channel = 0; channel < kChannels; ++channel) {
    if (m_channelTags[channel] == tag) Mix_HaltChannel(channel);
  }
}

void Mixer::StopAllSounds() { Mix_HaltChannel(kEveryChannel); }

void Mixer::SetMusic(const std::string& file) {
  // The old music reads from `m_musicBytes` as it plays, so it must be halted and freed before
  // they are replaced.
  Mix_HaltMusic();
  m_music.reset();
  if (file.empty()) return;
  m_musicBytes = m_readFile(file).value_or("");
  const auto stream = StreamOver(m_musicBytes);
  Mix_Music* music = stream ? Mix_LoadMUS_RW(stream.get(), SDL_FALSE) : nullptr;
  if (!music) return LogUnplayable(file, m_musicBytes);
  // The deleter holds the stream, which is thus closed after the music is freed.
  m_music.reset(music, [stream](Mix_Music* ended) { Mix_FreeMusic(ended); });
  Mix_FadeInMusic(music, kForever, kMusicFadeInMillis);
}

void Mixer::SetPaused(bool sounds, bool music) {
  sounds ? Mix_Pause(kEveryChannel) : Mix_Resume(kEveryChannel);
  music ? Mix_PauseMusic() : Mix_ResumeMusic();
}

void Mixer::SetVolumes(float sounds, float music) {
  // The master volume scales the sounds on top of each channel's own and leaves music alone, hence
  // the second call.
  Mix_MasterVolume(ToLevel(sounds));
  Mix_VolumeMusic(ToLevel(music));
}

}  // namespace qf
