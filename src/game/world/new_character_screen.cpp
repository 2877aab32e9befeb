/*
 * Decides which cards are introduced by a screen of their own, and fills and runs that screen. The
 * manager reads a list of exempt cards at the start and answers from it. The screen is filled from
 * the card and its modifiers, each of which may set what is boosted and reveal the row of one
 * multiplier. Plot point playback is switched off before the screen shows and on again by a
 * feedback queued after it has hidden, so the two hooks belong together.
 */
#include "game/world/new_character_screen.h"

#include <algorithm>

#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/inject/container.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/references.h"
#include "engine/ui/button.h"
#include "game/model/collectors.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/i18n_text.h"
#include "game/services/settings_manager.h"
#include "game/services/skelda.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"

namespace qf::game {

void NewCharacterScreenManager::InstallBindings(Container& container) { container.BindInstance(*this); }

void NewCharacterScreenManager::OnStart() {
  // Outside the main game the list stays unset, which `ShouldOpenNewCharacterScreen` answers with
  // false for any card.
  if (!IsMainGame(&*m_content)) return;
  // Set before the setting is read, so an absent or malformed setting exempts no card. Left unset,
  // it would suppress the screen for all of them.
  m_wontDisplayList.emplace();
  const std::string listed = m_settingsReader->Get("not_display_new_character_screen", "");
  if (listed.empty()) return;
  try {
    m_wontDisplayList = FromJson<std::vector<std::string>>(Json::Parse(listed));
  } catch (const JsonError& error) {
    LogWarning("{0}", error.what());
  }
}

bool NewCharacterScreenManager::ShouldOpenNewCharacterScreen(const cranwork::Currency& card) const {
  if (!m_wontDisplayList) return false;
  const std::string& id = card.staticDataId();
  // The setting may name a card with or without the content's prefix: in a content `town`, the
  // card `town_baker` is matched by `town_baker` and by `baker`.
  const std::string bareId = ReplaceAll(id, m_content->contentData().id() + "_", "");
  return std::ranges::none_of(*m_wontDisplayList, [&](const auto& listed) { return listed == id || listed == bareId; });
}

void NewCharacterScreen::Upgrade::Describe(Fields& f) {
  f("container", container);
  f("amountText", amountText);
}

void NewCharacterScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_okButton", m_okButton);
  f("m_titleText", m_titleText);
  f("m_characterNameText", m_characterNameText);
  f("m_characterImage", m_characterImage);
  f("m_associatedGeneratorCard", m_associatedGeneratorCard);
  f("m_modifierIcon", m_modifierIcon);
  f("m_associatedGeneratorNameText", m_associatedGeneratorNameText);
  f("m_payoutUpgrade", m_payoutUpgrade);
  f("m_durationUpgrade", m_durationUpgrade);
  f("m_bossFightUpgrade", m_bossFightUpgrade);
  f("m_okSound", m_okSound);
  f("m_showSound", m_showSound);
}

void NewCharacterScreen::OnInit() {
  OnClick(m_okButton, [this] {
    Hide();
    m_audioManager->PostEvent(m_okSound);
  });
}

void NewCharacterScreen::Populate() {
  const auto& card = *data().card;
  m_titleText->SetKey(IsCostume(card) ? "screen.new_character.title_costume" : "screen.new_character.title");
  m_characterNameText->SetText(m_i18n->GetCurrencyName(card.currencyData()));
  ShowCharacterFigure(*m_assetService, card, *m_characterImage, 0.75f);

  // Whatever the modifiers may switch on below is switched off first, so nothing of an earlier
  // card remains.
  for (const Upgrade* row : {&m_payoutUpgrade, &m_durationUpgrade, &m_bossFightUpgrade}) {
    row->container->SetActive(false);
  }
  m_associatedGeneratorNameText->SetText("");
  m_associatedGeneratorCard->node().SetActive(false);
  m_modifierIcon->node().SetActive(false);
  // Rows add up over the modifiers, one for each kind, but there is only one place for the target:
  // the last modifier that has one decides it.
  for (const auto& modifier : card.modifierDatas()) {
    ShowBoosted(modifier);
    ShowMultiplier(modifier);
  }
}

void NewCharacterScreen::ShowBoosted(const cranwork::ModifierData& modifier) {
  const bool boostsOne = m_staticDataManager->HasData<cranwork::GeneratorData>(modifier._modifiableId);
  // A modifier either names one generator, shown by its card, or affects all, shown by a category
  // icon. Others leave the target as it is, though they may still fill a row.
  if (!boostsOne && !modifier._affectAll) return;
  m_associatedGeneratorCard->node().SetActive(boostsOne);
  m_modifierIcon->node().SetActive(!boostsOne);

  if (boostsOne) {
    const auto generator = m_staticDataManager->GetData<cranwork::GeneratorData>(modifier._modifiableId);
    const auto card = m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(*generator));
    if (!card) return;
    m_associatedGeneratorCard->SetData({.currency = card, .color = CardViewColor::FORCE_COLOR});
    m_associatedGeneratorNameText->SetText(m_i18n->GetCurrencyName(card->currencyData()));
    return;
  }
  // Longer category ids are cut down to their family, which then picks both icon and name:
  // `generator_payout_all` becomes `generator_payout`. An id of neither family is used unchanged.
  std::string category = modifier._modifierCategoryId;
  for (const char* family : {"generator_payout", "generator_speed"}) {
    if (Contains(category, family)) category = family;
  }
  m_modifierIcon->SetSprite(m_assetService->GetModifierCategoryIcon(category));
  m_associatedGeneratorNameText->SetText(ToUpper(m_i18n->Get("modifier." + category + ".name")));
}

void NewCharacterScreen::ShowMultiplier(const cranwork::ModifierData& modifier) {
  using enum cranwork::ModifierKind;
  const Upgrade* row = modifier.IsOfKind(GeneratorPayout)  ? &m_payoutUpgrade
                       : modifier.IsOfKind(GeneratorSpeed) ? &m_durationUpgrade
                       : modifier.IsOfKind(AscensionPower) ? &m_bossFightUpgrade
                                                           : nullptr;
  // A modifier of another kind, or without amounts, leaves its row hidden. Otherwise the first
  // amount is the one shown, and a later modifier of the same kind overwrites it.
  if (!row || modifier._amounts.empty()) return;
  row->container->SetActive(true);
  row->amountText->SetText(Format("x{0}", modifier._amounts.front()));
}

void NewCharacterScreen::OnBeforeShow() {
  SetPlotPointPlayback(false);
  m_audioManager->PostEvent(m_showSound);
}

void NewCharacterScreen::OnBeforeHide() { m_audioManager->StopEvent(m_showSound); }

// Behind the card's other celebrations, which are queued already.
void NewCharacterScreen::OnAfterHide() {
  // The queue waits for `FinishedFeedback`, so the callback must end with it. `Guard` ties the
  // callback to this screen's lifetime, since it uses `this`.
  m_feedbackManager->DoFeedback(lifetime().Guard([this] {
    SetPlotPointPlayback(true);
    m_feedbackManager->FinishedFeedback();
  }));
}

void NewCharacterScreen::SetPlotPointPlayback(bool canPlay) {
  // Sends nothing while a story is playing or outside the main game. The story activity may be
  // absent, hence the test before it is asked.
  if ((m_story && m_story->IsPlaying()) || !IsMainGame(&*m_content)) return;
  m_eventManager->Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(canPlay);
}

}  // namespace qf::game
