/*
 * Mutes and unmutes the music or the sound effects from one button, keeping no state of its own:
 * what it shows is read from the audio manager after each change.
 */
#include "game/account/sound_switch.h"

#include "cranwork/progression/content.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/ui/widgets/buttons.h"

namespace qf::game {

void SoundSwitch::Describe(Fields& f) {
  f("m_channel", m_channel);
  f("m_on", m_on);
  f("m_off", m_off);
}

void SoundSwitch::OnCreated() {
  OnOwnClick(*this, [this] { Toggle(); });
}

bool SoundSwitch::Muted() const {
  return m_channel == Channel::Music ? m_audioManager->MusicMute() : m_audioManager->SFXMute();
}

void SoundSwitch::Show() {
  const bool muted = Muted();
  m_on->SetActive(!muted);
  m_off->SetActive(muted);
}

void SoundSwitch::Toggle() {
  if (m_channel == Channel::Effects) return ToggleEffects();
  m_audioManager->SetMusicMute(!m_audioManager->MusicMute());
  Show();
}

void SoundSwitch::ToggleEffects() {
  AudioManager& audio = *m_audioManager;
  audio.SetSFXMute(!audio.SFXMute());
  Show();
  if (audio.SFXMute()) {
    // Muting the effects silences the ambience too, unless it already is. Unmuting brings it back
    // only outside a mini event: on the home tab it is unmuted by the full call, while on another
    // tab only the muted flag is cleared.
    if (!audio.IsEnvironmentSoundMuted()) audio.MuteEnvironmentSound();
  } else if (audio.IsEnvironmentSoundMuted() && !IsMiniEvent(m_content.get())) {
    // Behind another tab, the ambience waits for the player to come home.
    if (m_uiMenuButtons->LastScreenSelected() == MenuTab::HOME) return audio.UnMuteEnvironmentSound();
    audio.SetEnvironmentSoundMuted(false);
  }
}

}  // namespace qf::game
