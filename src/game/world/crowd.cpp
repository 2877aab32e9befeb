/*
 * Fills a building with its generator's characters and a crowd of friends, and makes them wave.
 * The generator comes from the GeneratorPanel above in the scene; without one, nothing is created
 * or subscribed. After the first seating, events drive the rest: new units bring friends, currency
 * changes refresh a character's picture, and each collection starts one wave until automation
 * replaces those with an endless loop. The arcade variant changes only how friends' pictures are
 * loaded and how a friend is chosen and seated.
 */
#include "game/world/crowd.h"

#include <algorithm>

#include "base/format.h"
#include "base/random.h"
#include "base/text.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/references.h"
#include "game/model/content_resources.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/settings_manager.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel.h"

namespace qf::game {
namespace {

constexpr std::string_view kWaveTrigger = "GeneratorCollectTrigger";
constexpr std::string_view kNewFriendTrigger = "NewFriendTrigger";
constexpr std::string_view kObtainedFallback = "friend_group_a_09";
constexpr double kWaveStepSeconds = 0.05;

// Removes the element and hands it over, keeping the order of the rest. The index must be within
// the list.
template <class T>
T TakeAt(std::vector<T>& list, int index) {
  T taken = std::move(list[index]);
  list.erase(list.begin() + index);
  return taken;
}

}  // namespace

void GeneratorActorWorld::Describe(Fields& f) {
  f("m_friendsTransforms", m_friendsTransforms);
  f("m_actorTransforms", m_actorTransforms);
  f("m_generatorAutomate", m_generatorAutomate);
  f("m_yoffsetAutomateButton", m_yoffsetAutomateButton);
  f("m_characterView", m_characterView);
}

void GeneratorActorWorld::OnCreated() {
  // Hidden first, before the early return, so a building without a generator shows no button
  // either.
  if (m_generatorAutomate) m_generatorAutomate->node().SetActive(false);
  auto* panel = node().FindInParents<GeneratorPanel>();
  if (!panel || !panel->GeneratorEntity()) return;
  panel->GeneratorActorWorld = this;
  m_generator = panel->GeneratorEntity();

  Listen();
  m_avatarAnimationDelay = m_settingsReader->Get(AVATAR_ANIMATION_DELAY_KEY, ANIMATION_DELAY_FALLBACK);
  // Read before CreateFriends, which divides by it. The calls below depend on order too: friends
  // need the loaded pictures, and the automate button looks for its bearer among the actors
  // already created.
  m_avatarCreationRatio = m_settingsReader->Get(AVATAR_CREATION_RATION_KEY, FRIENDS_CREATION_RATIO_FALLBACK);
  SetActorsSprites();
  CreateActors();
  PlaceAutomateButton();
  CreateFriends();
}

void GeneratorActorWorld::OnEnabled() {
  // Covers a generator that is already automated when the component is enabled; one automated
  // later gets its loop from the event in Listen.
  if (m_generator && m_generator->IsAutomated()) StartRoutine(AnimateForever());
}

void GeneratorActorWorld::Listen() {
  using namespace cranwork;
  lifetime() += m_eventManager->Subscribe<IncrementGeneratorUnitPlayerEvent>(
      [this] {
        CreateFriends();
        if (!m_friendViews.empty()) m_audioManager->PostEvent(MORE_PEOPLE_AUDIO_ID);
      },
      m_generator);
  lifetime() += m_eventManager->Subscribe<CurrencyChangedEvent>([this](const CurrencyChangedEvent& event) {
    // This subscription is not tied to one entity, so changes to cards nobody here shows arrive as
    // well, and ViewOf answers those with null.
    if (CharacterView* view = ViewOf(event.entity->staticDataId())) {
      view->SetNewAvatar(PictureOf(*event.currency(), kObtainedFallback));
    }
  });
  if (m_generator->IsAutomated()) return;

  m_untilAutomated += m_eventManager->Subscribe<CollectFromGeneratorPlayerEvent>(
      [this] {
        if (!isRunning()) return;
        // A collection during a wave cuts it short and starts again from the first friend, so two
        // waves started by collecting never overlap.
        m_wave.Stop();
        m_wave = StartRoutine(AnimateFriends());
      },
      m_generator);
  lifetime() += m_eventManager->Subscribe<AutomateGeneratorPlayerEvent>(
      [this] {
        // Drops the collect subscription together with this one, so later collections start no
        // single waves beside the endless loop.
        m_untilAutomated.End();
        if (isRunning()) StartRoutine(AnimateForever());
      },
      m_generator);
}

void GeneratorActorWorld::CreateActors() {
  for (const auto& character : m_generator->characters()) {
    if (m_actorViews.size() == m_actorTransforms.size()) return;
    const auto card = m_currencyManager->GetCurrency(GetActiveUpgradeableCurrencyId(character->characterData()));
    if (!card) continue;
    // The spot follows the number of views made, not the character's position. If the second of
    // three characters has no card, the first and third take spots 0 and 1.
    Node& spot = *m_actorTransforms[m_actorViews.size()];
    const SpriteRef sprite = card->obtained() ? PictureOf(*card, SILHOUETE_GENERIC_FALLBACK_ID) : Silhouette();
    m_actorViews.emplace_back(CharacterView::Create(
        *m_characterView, spot, {character->staticDataId(), m_generator->modifiableId(), sprite, spot.position().y}));
    // Pushed together with the view so that both lists share their indexes, on which ViewOf and
    // AnimateFriends rely.
    m_actorViewIds.push_back(card->staticDataId());
  }
}

SpriteRef GeneratorActorWorld::Silhouette() const {
  const auto* resources = m_contentResourcesManager->GetContentResources(m_content->contentData().id());
  // A stage without content resources gets the ordinary silhouette.
  const bool arcade = resources && Contains(resources->_bottomMapResource, "arcade");
  return m_assetService->GetGeneratorCharacterSprite(arcade ? ARCADE_SILHOUETE_ID : CHARACTER_SILHOUETE_ID, true);
}

SpriteRef GeneratorActorWorld::PictureOf(const cranwork::Currency& card, std::string_view fallback) const {
  auto sprite = m_assetService->GetGeneratorCharacterSprite(GetResourceFromCurrencyData(card.currencyData()), false);
  return sprite ? sprite : m_assetService->GetGeneratorCharacterSprite(fallback, false);
}

CharacterView* GeneratorActorWorld::ViewOf(std::string_view cardId) const {
  const auto found = std::ranges::find(m_actorViewIds, cardId);
  return found == m_actorViewIds.end() ? nullptr : m_actorViews[found - m_actorViewIds.begin()].get();
}

void GeneratorActorWorld::PlaceAutomateButton() {
  if (!m_generatorAutomate || m_generator->generatorStateType() == cranwork::GeneratorStateType::AutoCollect) return;
  CharacterView* bearer = m_actorViews.empty() ? nullptr : m_actorViews.front().get();
  // The button goes to the last required character found before the first one that has no view
  // here; unknown currencies are passed over. If A and B are required and only A is shown, A bears
  // it. If the first known one is not shown, it stays with the first actor.
  for (const auto& requirement : m_generator->generatorBalanceData()._upgradeableCurrencyAutomationRequirements) {
    if (!m_currencyManager->GetCurrency(requirement._upgradeableCurrencyId)) continue;
    CharacterView* view = ViewOf(requirement._upgradeableCurrencyId);
    if (!view) break;
    bearer = view;
  }
  m_generatorAutomate->SetGenerator(m_generator);
  // Without a cast it stays where the template has it.
  if (!bearer) return;
  m_generatorAutomate->node().SetParent(bearer->node());
  // Set after the change of parent, so that the offset is measured from the bearer.
  m_generatorAutomate->node().SetPosition({0, m_yoffsetAutomateButton});
}

void GeneratorActorWorld::CreateFriends() {
  const int units = m_generator->generatorEntitySavedData().generatorUnit();
  // A ratio of 0 would divide by zero, so it counts as nothing earned. With a ratio of 3 and 7
  // units, 7 / 3 gives 2 and the loop below stops at 3 friends, or earlier when spots or pictures
  // run out.
  const int earned = m_avatarCreationRatio == 0 ? 0 : units / m_avatarCreationRatio;
  // One more than the units have earned, so that no building is ever deserted.
  while (std::ssize(m_friendViews) <= earned && !m_friendsTransforms.empty()) {
    if (!CreateFriend()) return;
  }
}

void GeneratorActorWorld::SetActorsSprites() {
  m_randomCharactersSprites = LoadFamily(RandomIndex(2) == 1 ? "friend_group_b_" : "friend_group_a_");
  // A second copy to draw from: each picture is used once before any repeats, and the full list
  // serves after that.
  m_unusedFriends = m_randomCharactersSprites;
}

bool GeneratorActorWorld::CreateFriend() {
  if (m_randomCharactersSprites.empty()) return false;
  const int spot = RandomIndex(m_friendsTransforms.size());
  const SpriteRef sprite = m_unusedFriends.empty()
                               ? m_randomCharactersSprites[RandomIndex(m_randomCharactersSprites.size())]
                               : TakeAt(m_unusedFriends, RandomIndex(m_unusedFriends.size()));
  // The depth is read while the spot is still in the list, because Seat removes it.
  CharacterView& view = Seat(spot, sprite, m_friendsTransforms[spot]->position().y, RandomIndex(2) == 1);
  // Tied to the view's lifetime, since the callback holds a reference to the view. The random
  // delay spreads out friends who are created together.
  app().routines().Start(view.lifetime(), After(RealSeconds(app().lookRandom().Range(0.01f, 0.2f)),
                                                [&view] { view.SetTrigger(kNewFriendTrigger); }));
  return true;
}

std::vector<SpriteRef> GeneratorActorWorld::LoadFamily(std::string_view prefix) const {
  std::vector<SpriteRef> family;
  // Numbers are padded to two digits, so "friend_group_a_" starts at "friend_group_a_01". If 03 is
  // missing, 04 is never looked up.
  for (int number = 1;; ++number) {
    auto sprite = m_assetService->FindGeneratorCharacterSprite(Format("{0}{1:00}", prefix, number), true);
    if (!sprite) return family;
    family.push_back(std::move(sprite));
  }
}

int GeneratorActorWorld::RandomIndex(std::size_t count) const {
  // The count must be at least 1. Callers that pass a list's size make sure beforehand that the
  // list is not empty.
  return app().lookRandom().Range(0, static_cast<int>(count));
}

CharacterView& GeneratorActorWorld::Seat(int spotIndex, const SpriteRef& sprite, float depth, bool flip) {
  Node& spot = *TakeAt(m_friendsTransforms, spotIndex);
  return *m_friendViews.emplace_back(CharacterView::Create(
      *m_characterView, spot, {sprite->name(), m_generator->modifiableId(), sprite, depth, flip}));
}

Routine GeneratorActorWorld::AnimateFriends() {
  // By index, since friends may come while the wave runs.
  for (std::size_t i = 0; i < m_friendViews.size(); ++i) {
    m_friendViews[i]->SetTrigger(kWaveTrigger);
    co_await Seconds(kWaveStepSeconds);
  }
  for (std::size_t i = 0; i < m_actorViews.size(); ++i) {
    // Characters still shown as silhouettes do not wave and take no time. Four friends and two
    // obtained characters make a wave of 6 * 0.05 = 0.3 seconds.
    if (!m_currencyManager->GetCurrency(m_actorViewIds[i])->obtained()) continue;
    m_actorViews[i]->SetTrigger(kWaveTrigger);
    co_await Seconds(kWaveStepSeconds);
  }
}

Routine GeneratorActorWorld::AnimateForever() {
  for (;;) {
    co_await AnimateFriends();
    // The pause follows the end of the wave, so it adds to the wave's own length, and it also
    // keeps an empty crowd from looping without a wait.
    co_await Seconds(m_avatarAnimationDelay);
  }
}

void GeneratorActorWorldArcade::SetActorsSprites() {
  m_playCharactersSprites = LoadFamily("arcade_friend_player_");
  m_genericCharactersSprites = LoadFamily("arcade_friend_generic_");
}

bool GeneratorActorWorldArcade::CreateFriend() {
  // The first friend is a player if any such picture was loaded. Clearing that list below makes
  // everyone after it an onlooker. Onlookers' pictures are not reused, so the crowd stops growing
  // when they run out.
  auto& family = m_playCharactersSprites.empty() ? m_genericCharactersSprites : m_playCharactersSprites;
  if (family.empty()) return false;
  const SpriteRef sprite = TakeAt(family, RandomIndex(family.size()));
  m_playCharactersSprites.clear();

  // Worked out before Seat, which adds to the friends and shortens the list of spots.
  const bool atAnEnd = FriendViews().empty() || freeSpots().size() == 1;
  CharacterView& view = Seat(0, sprite, freeSpots().front()->worldPosition().y, false);
  if (atAnEnd) view.SpriteRender().SetSortingOrder(0);
  return true;
}

}  // namespace qf::game
