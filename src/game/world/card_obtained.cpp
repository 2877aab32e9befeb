/*
 * Picks characters' cards out of the obtained currencies and queues the feedback for them.
 * OnCurrencyObtainedEvent queues the new character's screen first, then the figure's new sprite
 * and its unlock animation, before it tells the hero moment manager. A queued action has to report
 * its end to the feedback manager, at once or through a callback, for the queue to go on.
 */
#include "game/world/card_obtained.h"

#include "base/text.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"
#include "game/ui/celebration.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/epic_character_view.h"
#include "game/world/hero_moment_manager.h"
#include "game/world/new_character_screen.h"

namespace qf::game {

void CurrencyObtainedEventManager::InstallBindings(Container& container) { container.BindInstance(*this); }

void CurrencyObtainedEventManager::OnStart() {
  lifetime() += m_eventManager->Subscribe<cranwork::CurrencyObtainedEvent>([this](const cranwork::EntityEvent& event) {
    const auto card = event.entityAs<cranwork::UpgradeableCurrency>();
    if (card && IsCharacter(*card)) OnCurrencyObtainedEvent(card);
  });
  lifetime() += app().signalBus().Subscribe<IsCelebratingQuery>([this](const IsCelebratingQuery& query) {
    // Adds to the answer instead of setting it, so that a yes from another subscriber survives.
    query.answer |= m_unlockAnimationPlaying || m_screenManager->IsShown<NewCharacterScreen>();
  });
}

void CurrencyObtainedEventManager::OnCurrencyObtainedEvent(const Card& card) {
  EpicCharacterView* figure = m_characterViewManager->GetEpicCharacterView(card->staticDataId());
  const bool celebrate = !m_devicePrefs->GetSkipCardFeedback();
  if (celebrate) AddNewCharacterScreenFeedback(card);
  // Queued even when the player skips card feedback, since the figure has to change its look
  // without a celebration too.
  if (figure) AddEpicCharacterSpriteChangeFeedback(figure);
  if (figure && celebrate) AddEpicCharacterUnlockFeedback(figure, card);
  if (celebrate) m_generatorHeroMomentManager->CurrencyObtained(*card);
  if (IsCostume(*card)) OfferCostumeTutorial(card);
}

void CurrencyObtainedEventManager::AddNewCharacterScreenFeedback(const Card& card) {
  const bool isEpic = card->rarityData() && Contains(card->rarityData()->id(), "epic");
  // Only epic cards can be refused a screen here. A card without rarity data counts as not epic
  // and gets one.
  if (isEpic && !m_newCharacterScreenManager->ShouldOpenNewCharacterScreen(*card)) return;
  // The card is captured by value, so the shared pointer keeps it alive until its turn in the
  // queue comes.
  m_feedbackManager->DoFeedback(lifetime().Guard([this, card] {
    m_screenManager->Open<NewCharacterScreen>({card}, {.onAfterHide = m_feedbackManager->Finisher()});
  }));
}

void CurrencyObtainedEventManager::AddEpicCharacterSpriteChangeFeedback(Handle<EpicCharacterView> figure) {
  m_feedbackManager->DoFeedback(lifetime().Guard([this, figure] {
    figure->SetSprite();
    m_feedbackManager->FinishedFeedback();
  }));
}

void CurrencyObtainedEventManager::AddEpicCharacterUnlockFeedback(Handle<EpicCharacterView> figure, const Card& card) {
  const auto finish = [this] {
    // Cleared before the queue goes on, whose next action may set it again.
    m_unlockAnimationPlaying = false;
    m_feedbackManager->FinishedFeedback();
  };
  m_feedbackManager->DoFeedback(lifetime().Guard([this, figure, card, finish] {
    m_characterViewManager->PlayParticlesOnCharacter(card->staticDataId());
    // Set when the action's turn comes, not when it is queued. It has to precede the start of the
    // routine: an animation that finished at once would otherwise clear the flag first and leave
    // it set for good.
    m_unlockAnimationPlaying = true;
    app().routines().Start(figure->lifetime(),
                           figure->PlayUnlockAnimation(finish, m_feedbackManager->GetSpeedMultiplier()));
  }));
}

void CurrencyObtainedEventManager::OfferCostumeTutorial(const Card& costume) {
  // A player without a stored value has not had a costume yet, hence the default of true.
  if (!m_prefsManager->Get(IS_FIRST_COSTUME_KEY, true)) return;
  const auto markSeen = [this] { m_prefsManager->Set(IS_FIRST_COSTUME_KEY, false); };
  if (!m_settingsReader->Get(COSTUME_TUTORIAL_ENABLED, true)) {
    // With the tutorial disabled, the first costume still uses up the offer, so enabling it later
    // does not bring it up for the next one. Where no tutorial is bound, the flag stays and a
    // later costume can still be offered.
    markSeen();
  } else if (m_costumeTutorial) {
    m_costumeTutorial->StartTutorial(costume, lifetime().Guard(markSeen));
  }
}

}  // namespace qf::game
