/*
 * Turns posted event names into mixer calls, keeping what is on in its own fields, so a run
 * without a device passes through the same states. `LoadBank` fills `m_events`, and `PostEvent`
 * looks a name up there and carries out its action. Sounds go straight to the mixer, while
 * `UpdateMusic` works the music out afresh from the music event, its switch and the pause flags
 * whenever one of these is set. `UpdateVolumes` does the same with the parameters.
 */
#include "engine/audio/audio.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/audio/mixer.h"

namespace qf {
namespace {

constexpr float kFullVolume = 100;

enum class SoundAction { Play, PlayMusic, PauseMusic, ResumeMusic, StopMusic, SetSwitch };

constexpr auto EnumNames(SoundAction) {
  using enum SoundAction;
  return std::to_array<EnumName<SoundAction>>({{"Play", Play},
                                               {"PlayMusic", PlayMusic},
                                               {"PauseMusic", PauseMusic},
                                               {"ResumeMusic", ResumeMusic},
                                               {"StopMusic", StopMusic},
                                               {"SetSwitch", SetSwitch}});
}

}  // namespace

struct SoundEvent {
  SoundAction action = SoundAction::Play;
  std::vector<std::string> files;
  float volume = 1;
  bool loop = false;
  std::string switchGroup;
  std::string switchValue;
  std::map<std::string, std::string, std::less<>> tracks;

  // Running state, left out of `Describe`, so a bank has no key for it.
  std::size_t timesPlayed = 0;
  bool looping = false;

  void Describe(Fields& f) {
    f("action", action);
    f("files", files);
    f("volume", volume);
    f("loop", loop);
    f("switch", switchGroup);
    f("value", switchValue);
    f("tracks", tracks);
  }
};

// `m_readFile` is declared ahead of `m_mixer` and so is set first. The mixer must copy the member,
// as the parameter has been moved from.
Audio::Audio(FileReader readFile, Output output)
    : m_readFile(std::move(readFile)), m_mixer(output == Output::Speakers ? Mixer::Open(m_readFile) : nullptr) {
  for (const auto name : {kGlobalVolume, kMusicVolume, kEffectsVolume}) SetParameter(name, kFullVolume);
}

// Defined here because `unique_ptr` needs the whole of `Mixer` and `SoundEvent` to delete them,
// and the header only declares them.
Audio::~Audio() = default;

bool Audio::audible() const { return m_mixer != nullptr; }

bool Audio::LoadBank(std::string_view path) {
  try {
    const auto text = m_readFile(path);
    if (!text) {
      LogError("Cannot load the sound bank {0}: there is no such file", path);
      return false;
    }
    // The bank is converted whole before the loop starts, so a malformed one changes no event.
    for (auto& [name, event] : FromJson<std::map<std::string, SoundEvent>>(Json::Parse(*text), {.strict = true})) {
      // A replaced event that is still looping keeps its flag. Otherwise the next post would start
      // a second loop over the first.
      event.looping = IsLooping(name);
      m_events[name] = std::make_unique<SoundEvent>(std::move(event));
    }
    return true;
  } catch (const Error& error) {
    LogError("Cannot load the sound bank {0}: {1}", path, error.what());
    return false;
  }
}

bool Audio::PostEvent(std::string_view name) {
  const auto found = m_events.find(name);
  if (found == m_events.end()) return false;
  switch (SoundEvent& event = *found->second; event.action) {
    case SoundAction::Play: Play(name, event); break;
    case SoundAction::PlayMusic: SetMusicEvent(name); break;
    case SoundAction::StopMusic: SetMusicEvent({}); break;
    case SoundAction::PauseMusic:
    case SoundAction::ResumeMusic:
      m_musicPaused = event.action == SoundAction::PauseMusic;
      UpdateMusic();
      break;
    case SoundAction::SetSwitch: SetSwitch(event.switchGroup, event.switchValue); break;
  }
  // Reached even when `Play` dropped the sound: listeners hear of the post, not of the playing.
  m_posted.Emit(name);
  return true;
}

void Audio::Play(std::string_view name, SoundEvent& event) {
  // While suspended, a one-shot is dropped and not kept for later, but a loop goes through, to be
  // heard on resuming.
  if (event.files.empty() || event.looping || (m_suspended && !event.loop)) return;
  event.looping = event.loop;
  // With two files, counts 0, 1 and 2 pick files 0, 1 and 0. The count moves on in silence too.
  const std::string& file = event.files[event.timesPlayed++ % event.files.size()];
  if (!m_mixer) return;
  m_mixer->PlaySound(name, file, event.volume, event.loop);
  // A channel starts unpaused, so the hold has to be put on again.
  if (m_suspended) m_mixer->SetPaused(true, true);
}

void Audio::StopEvent(std::string_view name) {
  const auto found = m_events.find(name);
  if (found == m_events.end()) return;
  found->second->looping = false;
  if (m_mixer) m_mixer->StopSounds(name);
  if (name == m_musicEvent) SetMusicEvent({});
}

void Audio::StopAll() {
  for (const auto& [name, event] : m_events) event->looping = false;
  if (m_mixer) m_mixer->StopAllSounds();
  SetMusicEvent({});
}

bool Audio::IsLooping(std::string_view name) const {
  const auto found = m_events.find(name);
  return found != m_events.end() && found->second->looping;
}

void Audio::SetSwitch(std::string_view group, std::string_view value) {
  m_switches[std::string(group)] = value;
  UpdateMusic();
}

std::string_view Audio::switchValue(std::string_view group) const {
  const auto found = m_switches.find(group);
  return found == m_switches.end() ? std::string_view() : found->second;
}

void Audio::SetParameter(std::string_view name, float value) {
  // A new name starts from 0, which `parameter` also answers for an unknown one, so setting it to
  // 0 needs no update.
  if (std::exchange(m_parameters[std::string(name)], value) != value) UpdateVolumes();
}

float Audio::parameter(std::string_view name) const {
  const auto found = m_parameters.find(name);
  return found == m_parameters.end() ? 0 : found->second;
}

void Audio::SetSuspended(bool suspended) {
  m_suspended = suspended;
  UpdateMusic();
}

void Audio::SetMusicEvent(std::string_view name) {
  m_musicEvent = name;
  m_musicPaused = false;
  // Comes before `UpdateMusic`, so that the new track starts at its own event's volume.
  UpdateVolumes();
  UpdateMusic();
}

void Audio::UpdateMusic() {
  std::string track;
  if (!m_musicEvent.empty()) {
    // `at` finds it: the name comes from a successful lookup in `PostEvent`, and events are
    // replaced but never erased.
    const SoundEvent& event = *m_events.at(m_musicEvent);
    const auto found = event.tracks.find(switchValue(event.switchGroup));
    if (found != event.tracks.end()) track = found->second;
  }
  // When another event or switch value leads to the same file, the music plays on without a
  // restart.
  const bool changed = std::exchange(m_musicTrack, track) != track;
  if (!m_mixer) return;
  if (changed) m_mixer->SetMusic(track);
  // Needed after `SetMusic` as well, since a track that has just started would sound through a
  // suspension.
  m_mixer->SetPaused(m_suspended, m_suspended || m_musicPaused);
}

void Audio::UpdateVolumes() {
  if (!m_mixer) return;
  const auto share = [this](std::string_view name) { return parameter(name) / kFullVolume; };
  // With global at 50, music at 80 and an authored volume of 0.5, the music gets 0.5 * 0.8 * 0.5 =
  // 0.2.
  const float authored = m_musicEvent.empty() ? 1 : m_events.at(m_musicEvent)->volume;
  m_mixer->SetVolumes(share(kGlobalVolume) * share(kEffectsVolume),
                      share(kGlobalVolume) * share(kMusicVolume) * authored);
}

}  // namespace qf
