/*
 * Fills a card with one save's figures and shows whether it is chosen. `Setup` resets pose and
 * selection for each showing, and the select methods then change the label, the check mark and the
 * scale.
 */
#include "game/account/saved_game_item.h"

#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/save/saved_game_data.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/server_clock.h"

namespace qf::game {
namespace {

constexpr float kSelectedScale = 1.1f;
constexpr float kScaleSeconds = 0.1f;

}  // namespace

void SelectableSavedGameItem::Describe(Fields& f) {
  f("m_isLocal", m_isLocal);
  f("m_title", m_title);
  f("m_date", m_date);
  f("m_episode", m_episode);
  f("m_softCurrencyAmount", m_softCurrencyAmount);
  f("m_hardCurrencyAmount", m_hardCurrencyAmount);
  f("m_buttonText", m_buttonText);
  f("m_checkMark", m_checkMark);
}

Button& SelectableSavedGameItem::button() const { return *node().Get<Button>(); }

void SelectableSavedGameItem::Setup(const SavedGameData& save) {
  // Comes first, since a tween still running from the last showing would overwrite the pose set
  // below.
  app().tweens().KillAll(node().lifetime());
  // Only x is centred; the height keeps its current value.
  node().SetPosition({0, node().position().y});
  node().SetRotation(0);
  node().SetScale(1);
  button().SetInteractable(true);

  // A save that has never been synced is the one being played.
  const auto& lastSave = save.player.lastSaveGame;
  // Measured against server time in milliseconds: a save at 1,000,000 seen at 1,090,000 is 90
  // seconds old.
  const Millis age = lastSave.isMin() ? 0 : m_serverClock->CurrentServerTime() - lastSave.millis();
  m_title->SetText(m_i18n->Get(m_isLocal ? "screen.saved_game_item.local" : "screen.saved_game_item.cloud"));
  m_date->SetText(m_i18n->Get("screen.saved_game_item.last_played_format",
                              ToDisplayableDateTime(age, 2, /*truncateSeconds=*/false)));
  m_episode->SetText(Format("{0} {1:00}", m_i18n->Get("word.episode"), save.currentStage));
  m_softCurrencyAmount->SetText(ToText(save.softCurrencyAmount, CURRENCY_AMOUNT_FORMAT));
  m_hardCurrencyAmount->SetText(ToText(save.hardCurrencyAmount, CURRENCY_AMOUNT_FORMAT));
  // Both cards start at scale 1. The first choice takes one to 1.1 and the other to 0.9, so the
  // unchosen look appears only after a tap.
  ShowSelected(false);
}

void SelectableSavedGameItem::Select() {
  ShowSelected(true);
  TweenScale(node(), kSelectedScale, kScaleSeconds);
}

void SelectableSavedGameItem::Unselect(bool animated) {
  ShowSelected(false);
  // Without animation the scale stays as it is, and `Setup` is what returns it to 1.
  if (animated) TweenScale(node(), kUnselectedScale, kScaleSeconds);
}

void SelectableSavedGameItem::ShowSelected(bool selected) {
  m_buttonText->SetText(m_i18n->Get(selected ? "word.selected" : "button.tap_to_choose"));
  m_checkMark->SetActive(selected);
}

}  // namespace qf::game
