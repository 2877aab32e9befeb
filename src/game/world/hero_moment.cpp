/*
 * Celebrates a building when its generator is first bought, or when a card that modifies it is won
 * or upgraded. Handlers turn such news into HeroMomentDef entries for GeneratorHeroMomentManager,
 * which later hands them back through Play. Play keeps the moment in m_current, moves the camera
 * and then triggers the animator, whose events call the bound steps by name. When the animator
 * leaves the state, ResetLayers restores the layers and unlocks the manager. The title canvas has
 * an animator of its own, which the steps start.
 */
#include "game/world/hero_moment.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/particles.h"
#include "engine/scene/references.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n_text.h"
#include "game/services/prefs_manager.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/crowd.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel.h"
#include "game/world/layout/city_blocks.h"
#include "game/world/panel/multiplier_animation.h"
#include "game/world/render_layers.h"

namespace qf::game {

using cranwork::ModifierData;
using cranwork::UpgradeableCurrency;

// With amounts 1, 2 and 6, index 2 gives 6 / 2 = 3. Index 0, or a previous amount that is not
// above zero, gives the amount itself, which avoids a division by zero. Index 5 is logged, clamped
// to 2 and gives 3 as well; an empty list gives 1, which counts as no gain.
double GetModifierMultiplier(const ModifierData& modifier, int index) {
  const auto& amounts = modifier._amounts;
  const int length = static_cast<int>(amounts.size());
  if (index < 0 || index >= length) {
    LogError("[{0}][{1}] Invalid index:{2} Valid length was:{3}.", "GeneratorHeroMomentAnimationController",
             "GetModifierMultiplier", index, length);
    if (amounts.empty()) return 1;
    index = std::clamp(index, 0, length - 1);
  }
  return index > 0 && amounts[index - 1] > 0 ? amounts[index] / amounts[index - 1] : amounts[index];
}

void GeneratorCanvasHeroMoment::Describe(Fields& f) {
  f("m_animator", m_animator);
  f("m_titleText", m_titleText);
  f("m_backgroundShineParticle", m_backgroundShineParticle);
  f("m_textShineParticle", m_textShineParticle);
}

void GeneratorCanvasHeroMoment::OnCreated() {
  lifetime() += m_animator->OnEvent("PlayShineParticle", [this] {
    m_backgroundShineParticle->Play();
    m_textShineParticle->Play();
  });
  lifetime() += m_animator->OnEvent("UpdateAutomate", [this] {
    // HideTitle hands the button over, so before the first hide this event does nothing.
    if (m_automate) m_automate->UpdateAutomateButton();
  });
}

void GeneratorCanvasHeroMoment::SetTitle(std::string_view key) { m_titleText->SetKey(key); }

void GeneratorCanvasHeroMoment::Play(std::string_view trigger, float speed) {
  m_animator->SetSpeed(speed);
  m_animator->SetTrigger(trigger);
}

void GeneratorCanvasHeroMoment::SetButtonToBeShown(GeneratorAutomate* automate) { m_automate = automate; }

void GeneratorHeroMomentAnimationController::Describe(Fields& f) { f("m_animator", m_animator); }

std::shared_ptr<cranwork::GeneratorEntity> GeneratorHeroMomentAnimationController::Entity() const {
  // Also null when no GeneratorPanel stands above this node.
  return m_generatorPanel ? m_generatorPanel->GeneratorEntity() : nullptr;
}

void GeneratorHeroMomentAnimationController::OnCreated() {
  using namespace cranwork;
  m_generatorPanel = node().FindInParents<GeneratorPanel>();
  // The manager passes won cards on only to registered controllers, so without this
  // CurrencyObtained would not be called from there.
  m_heroMomentManager->Register(*this);
  lifetime() += m_eventManager->Subscribe<BuyGeneratorPlayerEvent>([this](const BuyGeneratorPlayerEvent& event) {
    if (event.generatorEntity() == Entity()) OnFirstPurchase();
  });
  // Upgrades of every card arrive here; ModifiersForMe later drops those that do not touch this
  // generator.
  lifetime() += m_eventManager->Subscribe<UpgradeCurrencyPlayerEvent>(
      [this](const UpgradeCurrencyPlayerEvent& event) { OnCardUpgraded(*event.upgradeableCurrency()); });
  BindSteps();

  // The root may be above or below this node, and an ancestor is preferred. Without one the error
  // is logged and the celebration still runs, but no layers are switched.
  auto* root = node().FindInParents<SwitchLayerRoot>();
  if (!root) root = node().FindInChildren<SwitchLayerRoot>();
  if (root) {
    m_switchLayerRoot = root->node();
  } else {
    LogError("Component SwitchLayerRoot not found!");
  }
}

void GeneratorHeroMomentAnimationController::BindSteps() {
  const auto step = [this](const char* name, std::function<void()> action) {
    lifetime() += m_animator->OnEvent(name, std::move(action));
  };
  step("PlayShowOverlay", [this] { ShowOverlay(); });
  // The overlay gets the inverse of the speed, so at speed 2 it gets 0.5 and keeps pace with the
  // faster animation.
  step("PlayHideOverlay", [this] { app().signalBus().Fire(SpriteOverlay::HideSignal{1 / speed()}); });
  step("PlayMultiplierBonus", [this] { PlayMultiplierBonus(); });
  step("PlayCharacterHeroMoment", [this] {
    for (CharacterView* figure : FiguresOf(m_current.CharacterId)) figure->PlayHeroMoment();
  });
  step("PlayShowUnlockTitleAnimation", [this] { ShowTitle("Unlock-Show", "hero_moment.unlocked"); });
  // A new friend steps out at a building still boarded up, which is upgraded in nothing yet.
  step("PlayShowUpgradeTitleAnimation", [this] {
    if (Entity()->IsBought()) ShowTitle("Upgrade-Show", "hero_moment.upgraded");
  });
  step("PlayHideUnlockTitleAnimation", [this] { HideTitle("Unlock-Hide"); });
  step("PlayHideUpgradeTitleAnimation", [this] {
    if (Entity()->IsBought()) HideTitle("Upgrade-Hide");
  });
  step("PlayHeroMomentSound",
       [this] { m_audioManager->PostEvent(m_current.Trigger == kUnlockTrigger ? "Play_fanfare" : "Play_level_up"); });
  // The states bear the names of their triggers. Leaving any of them ends the celebration; without
  // this the manager would stay locked and input switched off.
  for (const char* state : {kUnlockTrigger, kUpgradeTrigger, kUpgradeCharacterTrigger}) {
    lifetime() += m_animator->OnStateExit(state, [this] { ResetLayers(); });
  }
}

// The flag is kept in the prefs under the generator's id: "mill" gives "unlock_mill". It is set
// before the moment is queued, so buying the same generator again, for instance after a reset,
// queues nothing.
void GeneratorHeroMomentAnimationController::OnFirstPurchase() {
  const std::string key = "unlock_" + Entity()->generatorData().id();
  if (m_prefsManager->Has(key)) return;
  m_prefsManager->Set(key, true);
  m_heroMomentManager->Enqueue({.Trigger = kUnlockTrigger, .Controller = this});
}

// Handles a card just won. When its character has a figure at this building and the card is not
// the generator's own, each matching modifier gets a character moment, even at a generator not
// bought yet. Otherwise a bought building celebrates once, with the first modifier only. All of
// these are forced, so they play even without a gain.
void GeneratorHeroMomentAnimationController::CurrencyObtained(const UpgradeableCurrency& card) {
  if (!IsActiveInStage() || !IsCharacter(card)) return;
  const Modifiers modifiers = ModifiersForMe(card);
  if (modifiers.empty()) return;
  if (!IsOwnCard(card) && !FiguresOf(CharacterOf(card)).empty()) {
    for (const ModifierData* modifier : modifiers) ShowHeroMoment(card, *modifier, kUpgradeCharacterTrigger, true);
  } else if (Entity()->IsBought()) {
    // A building still boarded up has nothing to show for a card: its gain shows once it is bought, in what it pays.
    ShowHeroMoment(card, *modifiers.front(), kUpgradeTrigger, true);
  }
}

void GeneratorHeroMomentAnimationController::OnCardUpgraded(const UpgradeableCurrency& card) {
  // A building still boarded up celebrates nothing: its upgrade shows once it is bought, in what it pays.
  if (!IsActiveInStage() || !Entity()->IsBought()) return;
  // The generator's own card takes the plain upgrade trigger even if it belongs to a character.
  const char* trigger = !IsOwnCard(card) && IsCharacter(card) ? kUpgradeCharacterTrigger : kUpgradeTrigger;
  for (const ModifierData* modifier : ModifiersForMe(card)) ShowHeroMoment(card, *modifier, trigger, false);
}

void GeneratorHeroMomentAnimationController::ShowHeroMoment(const UpgradeableCurrency& card,
                                                            const ModifierData& modifier, const char* trigger,
                                                            bool forced) {
  const double multiplier = GetModifierMultiplier(modifier, card.modifierDataIndex());
  // A multiplier of 1 or less is no gain. Unforced, it queues nothing; forced, it is queued as 0,
  // so the moment plays but PlayMultiplierBonus skips the number.
  const bool gains = multiplier > 1;
  if (!gains && !forced) return;
  m_heroMomentManager->Enqueue(
      {trigger, modifier._modifierCategoryId, gains ? multiplier : 0, this, CharacterOf(card)});
}

GeneratorHeroMomentAnimationController::Modifiers GeneratorHeroMomentAnimationController::ModifiersForMe(
    const UpgradeableCurrency& card) const {
  // The pointers are used up before the callers return, and the queued moment takes the category
  // id and a number instead of the pointer.
  Modifiers mine;
  for (const ModifierData& modifier : card.modifierDatas()) {
    if (modifier._modifiableId == Entity()->modifiableId()) mine.push_back(&modifier);
  }
  return mine;
}

bool GeneratorHeroMomentAnimationController::IsOwnCard(const UpgradeableCurrency& card) const {
  return card.staticDataId() == GetUpgradeableCurrencyId(*Entity());
}

std::string GeneratorHeroMomentAnimationController::CharacterOf(const UpgradeableCurrency& card) const {
  // If several characters list the card, the first one in the static data is taken.
  for (const auto& character : m_staticDataManager->GetAllData<cranwork::CharacterData>()) {
    if (std::ranges::count(character->_associatedCurrencyIds, card.staticDataId()) > 0) return character->id();
  }
  return {};
}

std::vector<CharacterView*> GeneratorHeroMomentAnimationController::FiguresOf(std::string_view characterId) const {
  // Only figures below this building's panel count, so the same character elsewhere in the town is
  // not found.
  auto figures = m_generatorPanel->node().FindAllInChildren<CharacterView>();
  std::erase_if(figures, [&](const CharacterView* figure) { return figure->CharacterId() != characterId; });
  return figures;
}

void GeneratorHeroMomentAnimationController::Play(HeroMomentDef moment) {
  // The steps read m_current when the animation reaches them, so it is filled before anything
  // starts.
  m_current = std::move(moment);
  // An unlock moment is queued without a category and gets this one.
  if (m_current.MultiplierCategory.empty()) m_current.MultiplierCategory = "generator_payout";
  MoveCamera();

  Routines& routines = app().routines();
  // MoveCamera has to come first, because this duration is that of the latest camera move. Speed
  // and trigger are set only after the wait.
  routines.Start(lifetime(), After(Seconds(m_pardelCamera->LastAnimationDuration()), [this] {
                   m_animator->SetSpeed(speed());
                   m_animator->SetTrigger(m_current.Trigger);
                 }));
  // The manager hid the button before calling Play. It comes back once no feedback is playing, and
  // UpdateAutomateButton decides again whether it may show.
  routines.Start(lifetime(),
                 After(Until([this] { return !m_feedbackManager->IsPlaying(); }), [this] { UpdateAutomateButton(); }));
}

void GeneratorHeroMomentAnimationController::MoveCamera() {
  m_menuButtons->SetSelectedButton(MenuTab::HOME);
  Node& building = m_generatorPanel->node();
  // The camera is given the height of the sprites' centre above the node: a centre at 5 with the
  // node at 2 gives 3. A building without sprite bounds gives 0.
  const auto bounds = SpriteBounds(building);
  m_pardelCamera->MoveToBuilding(building, bounds ? bounds->center().y - building.worldPosition().y : 0, speed());
}

void GeneratorHeroMomentAnimationController::ShowOverlay() {
  // ResetLayers takes this back when the state is left.
  if (m_switchLayerRoot) SwitchLayerInChildren(*m_switchLayerRoot, kHeroMomentLayer);
  app().signalBus().Fire(SpriteOverlay::ShowSignal{1 / speed()});
}

void GeneratorHeroMomentAnimationController::PlayMultiplierBonus() {
  // Zero marks a forced moment without a gain, and a generator not yet bought has no bonus to
  // show.
  if (m_current.MultiplierValue <= 1 || !Entity()->IsBought()) return;
  if (auto* bonus = m_generatorPanel->node().FindInChildren<UIGeneratorPanelMultiplierAnimation>(Search::All)) {
    bonus->EnqueueAnimation(m_current.MultiplierCategory, m_current.MultiplierValue);
  }
}

void GeneratorHeroMomentAnimationController::ShowTitle(std::string_view trigger, std::string_view key) {
  titleCanvas().SetTitle(key);
  titleCanvas().Play(trigger, speed());
}

void GeneratorHeroMomentAnimationController::HideTitle(std::string_view trigger) {
  titleCanvas().Play(trigger, speed());
  // The title's animator calls "UpdateAutomate" while it plays, and needs to know by then which
  // button to refresh.
  titleCanvas().SetButtonToBeShown(automate());
}

void GeneratorHeroMomentAnimationController::ResetLayers() {
  // The state is also left when the scene goes, and then nothing more may start.
  if (node().isDestroyed()) return;
  if (m_switchLayerRoot) RevertLayerInChildren(*m_switchLayerRoot);
  // Cut short by the town being switched off, it never reached its own step.
  if (!node().isActive()) app().signalBus().Fire(SpriteOverlay::HideSignal{});
  // Gives input back and lets the next queued moment begin. It does nothing if no celebration is
  // running.
  m_heroMomentManager->Unlock();
}

void GeneratorHeroMomentAnimationController::HideAutomateButton() {
  if (auto* button = automate()) button->node().SetActive(false);
}

void GeneratorHeroMomentAnimationController::UpdateAutomateButton() {
  if (auto* button = automate()) button->UpdateAutomateButton();
}

GeneratorCanvasHeroMoment& GeneratorHeroMomentAnimationController::titleCanvas() const {
  return *Handle(m_generatorPanel->node().FindInChildren<GeneratorCanvasHeroMoment>(Search::All));
}

GeneratorAutomate* GeneratorHeroMomentAnimationController::automate() const {
  // The crowd sets this handle on the panel, so it can still be empty; callers must expect null.
  const auto* crowd = m_generatorPanel->GeneratorActorWorld.get();
  return crowd ? crowd->automate() : nullptr;
}

// Read anew at each step, so a change of speed during a celebration reaches the steps still to
// come.
float GeneratorHeroMomentAnimationController::speed() const { return m_feedbackManager->GetSpeedMultiplier(); }

}  // namespace qf::game
