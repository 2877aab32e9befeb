/*
 * Turns the game's moments into named bank events, and moves two volumes towards their targets
 * each frame. Initialize loads the banks, subscribes to scene loads and then reads the mute
 * choices. Each scene load drops the signal subscriptions of the scene before; the game scene gets
 * new ones, and any other scene is silenced. The flags for paused and stopped music decide whether
 * a request posts a play, a resume or nothing, so they must change together with the events they
 * stand for.
 */
#include "game/services/audio_manager.h"

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "game/model/content_resources.h"
#include "game/model/game_signals.h"
#include "game/model/scene_names.h"

namespace qf::game {
namespace {

constexpr float kFullVolume = 100;

std::string SwitchEventOf(std::string_view track) { return Format("Switch_{0}", track); }

}  // namespace

AudioManager::AudioManager(Container& container)
    : Injectable(container),
      m_audio(app().audio()),
      m_music{"IsMutedMusic", Audio::kMusicVolume, 10},
      m_effects{"IsMutedSFX", Audio::kEffectsVolume, 100} {}

void AudioManager::Initialize() {
  for (const std::string& path : app().assets().List("audio/")) {
    if (path.ends_with(".json")) m_audio.LoadBank(path);
  }
  m_lifetime += app().scenes().loaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
  SetupMutePrefs();
}

void AudioManager::Tick() {
  for (Channel* channel : {&m_music, &m_effects}) {
    // A player's mute and a temporary hold are separate, and either one makes the target 0, so
    // ending a hold leaves a muted channel silent.
    const float target = channel->mute || channel->held ? 0 : kFullVolume;
    // The clamp keeps a long frame from overshooting. At rate 10, a frame of 0.05 s covers half of
    // what remains: 0, 50, 75. At rate 100, any frame of 0.01 s or more arrives at once.
    channel->volume += (target - channel->volume) * Clamp01(app().time().deltaTime() * channel->fadeRate);
    m_audio.SetParameter(channel->parameter, channel->volume);
  }
}

void AudioManager::OnSceneLoaded(const std::string& name) {
  // Comes before the early return and before the new subscriptions, so loading the game scene
  // again does not leave two sets of handlers.
  m_whileInGame.End();
  if (name != kGameScene) {
    // Needed besides StopAll, because it also marks the music as stopped; the next PlayMusic then
    // posts a play event and not a resume.
    StopOverallMusic();
    m_audio.StopAll();
    return;
  }
  SignalBus& signals = app().scenes().container().Resolve<SignalBus>();
  m_whileInGame += signals.Subscribe<OnCreateWorldCompletedSignal>([this] { OnWorldCreated(); });
  m_whileInGame += signals.Subscribe<OnBossFightStartSignal>([this] { PauseEnvironmentSound(); });
  m_whileInGame += signals.Subscribe<OnBossFightEndSignal>([this] { PlayEnvironmentSound(); });
}

void AudioManager::OnWorldCreated() {
  Container& game = app().scenes().container();
  const std::string& contentId = game.Resolve<cranwork::Content>().contentData().id();
  const ContentResourcesData* resources = game.Resolve<ContentResourcesManager>().GetContentResources(contentId);
  // With no entry, or a track that has no switch event, the resource stays as it was, at first the
  // default track.
  if (resources && CheckIfEventExists(SwitchEventOf(resources->_soundtrackResource))) {
    m_overallMusicResource = resources->_soundtrackResource;
  }
  PlayOverallMusic();
}

void AudioManager::PostEvent(std::string_view name) { m_audio.PostEvent(name); }

void AudioManager::PostEvent(std::string_view name, float delaySeconds) {
  if (!CheckIfEventExists(name)) return;
  // The name is copied into a string, since the caller's view may be gone when the delay ends.
  const auto post = [this, event = std::string(name)] { PostEvent(event); };
  app().routines().Start(m_lifetime, After(Seconds(delaySeconds), post));
}

void AudioManager::StopEvent(std::string_view name) { m_audio.StopEvent(name); }

void AudioManager::SetSwitch(std::string_view group, std::string_view value) { m_audio.SetSwitch(group, value); }

bool AudioManager::CheckIfEventExists(std::string_view name) const { return m_audio.HasEvent(name); }

void AudioManager::PostScreenSound(std::string_view prefix, std::string_view screenClass) {
  const std::string own = Format("{0}{1}", prefix, screenClass);
  PostEvent(CheckIfEventExists(own) ? own : Format("{0}GenericScreen", prefix));
}

void AudioManager::PostExplosion(std::string_view prefix, std::string_view currencyId) {
  // The first kind found in the id wins, and an id with none of them stays silent. With the start
  // prefix, "soft_currency_big" posts "Play_Start_Explosion_soft_currency".
  for (const char* kind : {"idle_currency", "soft_currency", "hard_currency", "generator_card", "character_card"}) {
    if (Contains(currencyId, kind)) return PostEvent(Format("{0}{1}", prefix, kind));
  }
}

void AudioManager::PlayMusic(std::string_view track) {
  SwitchOverallMusic(track);
  // The flag begins as true, so the first call starts the music. After a stop an old pause no
  // longer counts and is cleared; otherwise the music is at most paused, and resuming is enough.
  if (std::exchange(m_overallMusicStopped, false)) {
    m_overallMusicPaused = false;
    PostEvent(kPlayMusic);
  } else {
    ResumeOverallMusic();
  }
}

void AudioManager::SwitchOverallMusic(std::string_view track) {
  if (!m_audio.PostEvent(SwitchEventOf(track))) LogError("There is no music track '{0}'", track);
}

void AudioManager::PauseOverallMusic() {
  // The exchange answers with the old value, so repeated pauses post one event.
  if (!std::exchange(m_overallMusicPaused, true)) PostEvent(kPauseMusic);
}

void AudioManager::ResumeOverallMusic() {
  if (std::exchange(m_overallMusicPaused, false)) PostEvent(kResumeMusic);
}

void AudioManager::StopOverallMusic() {
  PostEvent(kStopMusic);
  m_overallMusicStopped = true;
}

void AudioManager::PlayEnvironmentSound() {
  if (!m_isEnvironmentSoundMuted) PostEvent(kEnvironmentSound);
}

void AudioManager::MuteEnvironmentSound() {
  if (!std::exchange(m_isEnvironmentSoundMuted, true)) StopEvent(kEnvironmentSound);
}

void AudioManager::UnMuteEnvironmentSound() {
  if (std::exchange(m_isEnvironmentSoundMuted, false)) PostEvent(kEnvironmentSound);
}

void AudioManager::SetMute(Channel& channel, bool mute) {
  channel.mute = mute;
  app().preferences().SetInt(channel.preference, mute ? 1 : 0);
}

void AudioManager::SetupMutePrefs() {
  for (Channel* channel : {&m_effects, &m_music}) {
    // Only a stored 1 means muted. SetMute writes the choice back, so any other value becomes 0.
    SetMute(*channel, app().preferences().GetInt(channel->preference) == 1);
  }
  // Muted effects also keep the ambience from starting. The flag is raised here but never lowered.
  if (m_effects.mute) m_isEnvironmentSoundMuted = true;
}

// Sets the global parameter directly, without the fade in Tick, and leaves both channels as they
// are.
void AudioManager::MuteApplicationSound() { m_audio.SetParameter(Audio::kGlobalVolume, 0); }

void AudioManager::UnmuteApplicationSound() { m_audio.SetParameter(Audio::kGlobalVolume, kFullVolume); }

}  // namespace qf::game
