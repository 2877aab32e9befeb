/*
 * Shows the special characters on the map, each as its worn costume once obtained or as a
 * silhouette before that, and plays the scene that reveals a new one. A view picks its sprite on
 * start and again when its character changes costume. The manager links the three kinds of
 * identity involved, going from a costume card to the character wearing it and on to the view that
 * stands for that character.
 */
#include "game/world/epic_character_view.h"

#include <algorithm>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/references.h"
#include "game/model/characters.h"
#include "game/model/currencies.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/ui/effects/floating_text.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/render_layers.h"

namespace qf::game {
namespace {

std::string_view SilhouetteName(SilhouetteType type) {
  constexpr std::string_view kNames[] = {"bmap_generic_character", "bmap_generic_prop", "bmap_generic_car"};
  // Indexed by the enum's value, so the names must stay in the order of SilhouetteType, and a new
  // type needs an entry here.
  return kNames[static_cast<int>(type)];
}

/// The three children are there from the start.
bool IsAlwaysShown(std::string_view id) {
  // Only the ending is compared, because OnStart may put the content's id in front of the
  // character's.
  return id.ends_with("character_e1") || id.ends_with("character_e2") || id.ends_with("character_e3");
}

}  // namespace

void EpicCharacterView::Describe(Fields& f) {
  f("m_characterId", m_characterId);
  f("m_silhouetteType", m_silhouetteType);
  f("m_spriteRenderer", m_spriteRenderer);
  f("m_questionMarkRenderer", m_questionMarkRenderer);
  f("m_rewardCharacterLockedFloatingTextKey", m_rewardCharacterLockedFloatingTextKey);
}

SpriteRenderer& EpicCharacterView::spriteRenderer() const { return *m_spriteRenderer; }

void EpicCharacterView::OnCreated() {
  lifetime() += m_eventManager->Subscribe<CharacterCostumeChangedEvent>([this](const auto& event) {
    if (event.character->staticDataId() == m_characterId) SetSprite();
  });
  SetOnClickCallback([this] {
    // The flag is read at the time of the click, so an unlocked character stops showing the
    // message without a new callback.
    if (!m_isObtained) m_floatingTexts->Create({m_i18n->Get(m_rewardCharacterLockedFloatingTextKey)});
  });
  // Depth is derived from the world height once, at creation; moving the node later does not
  // update it.
  node().SetZ(node().placement().z + OrderInZPositionData::Z_MULTIPLIER * node().worldPosition().y);
  m_spriteRenderer->node().GetOrAdd<SwitchComponentLayer>();
}

void EpicCharacterView::OnStart() {
  // Outside the main game, content "fair" would turn "character_e1" into "fair_character_e1". This
  // has to come before SetSprite, which looks up the costume by this id.
  if (!IsMainGame(&*m_content)) m_characterId = m_content->contentData().id() + "_" + m_characterId;
  SetSprite();
}

// Ends in one of three ways: the costume's picture, a silhouette with a question mark in the main
// game, or no sprite at all elsewhere. Card data of another type leaves the name empty and so also
// gives no sprite.
void EpicCharacterView::SetSprite() {
  m_questionMarkRenderer->SetActive(false);
  std::string name;
  if (const auto card = m_figures->WornCostume(m_characterId);
      card && (card->obtained() || IsAlwaysShown(m_characterId))) {
    if (const auto* data = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData())) {
      name = data->_resource;
    }
    m_isObtained = !name.empty();
  } else if (IsMainGame(&*m_content)) {
    m_questionMarkRenderer->SetActive(true);
    m_isObtained = false;
    name = SilhouetteName(m_silhouetteType);
  }
  m_spriteRenderer->SetSprite(name.empty() ? nullptr : m_assetService->GetGeneratorCharacterSprite(name, false));
}

Routine EpicCharacterView::PlayUnlockAnimation(std::function<void()> onComplete, float speed) {
  // Hidden at once, so the new picture is not seen while the camera finishes its last animation.
  if (m_spriteRenderer->sprite()) m_spriteRenderer->SetAlpha(0);
  co_await Seconds(m_pardelCamera->LastAnimationDuration());
  if (m_spriteRenderer->sprite()) {
    m_pardelCamera->MoveToObject(node(), 0.1f, speed);
    co_await ShowRewardFeedback(speed);
  }
  // Called even when there was no sprite to reveal, so a caller waiting on it is not left hanging.
  if (onComplete) onComplete();
}

// Durations are divided by the speed, which must not be zero. At speed 1 the tweens and the pause
// take 0.1 + 1.5 + 1.5 = 3.1 seconds; at speed 2, half that. The layer, overlay and canvas changes
// made first are undone at the end, so the routine has to run through.
Routine EpicCharacterView::ShowRewardFeedback(float speed) {
  SwitchLayerInChildren(node(), kHeroMomentLayer);
  app().signalBus().Fire(SpriteOverlay::ShowSignal{1 / speed});
  m_canvasGroup->SetAlpha(0);

  co_await TweenAlpha(*m_spriteRenderer, 0, 0.1f / speed);
  co_await TweenAlpha(*m_spriteRenderer, 1, 1.5f / speed).SetEase(Ease::InExpo);
  m_audioManager->PostEvent("Play_fanfare");
  m_floatingTexts->Create({.text = m_i18n->Get("floating_text.new_reward_unlocked"), .speed = speed});
  co_await Seconds(1.5f / speed);

  app().signalBus().Fire(SpriteOverlay::HideSignal{1 / speed});
  RevertLayerInChildren(node());
  m_canvasGroup->SetAlpha(1);
}

void EpicCharacterViewManager::Describe(Fields& f) {
  f("m_characterViewsWorldContainer", m_characterViewsWorldContainer);
  f("m_shinyParticle", m_shinyParticle);
}

void EpicCharacterViewManager::InstallBindings(Container& container) { container.BindInstance(*this); }

void EpicCharacterViewManager::OnCreated() {
  // WornCostume and GetEpicCharacterView both search this list and answer null while it is empty.
  m_characters = m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>();
}

void EpicCharacterViewManager::OnStart() {
  const auto views = m_characterViewsWorldContainer->FindAllInChildren<EpicCharacterView>();
  m_epicCharacterViews.assign(views.begin(), views.end());
  m_shinyParticle->SetSortingLayer(kHeroMomentLayer);
}

EpicCharacterView* EpicCharacterViewManager::GetEpicCharacterView(std::string_view cardId) const {
  // The card must be the one being worn: a costume that is owned but not worn finds no view.
  const auto wearer =
      std::ranges::find_if(m_characters, [&](const auto& each) { return WornCostumeId(*each) == cardId; });
  if (wearer == m_characters.end()) return nullptr;
  for (const auto& view : m_epicCharacterViews) {
    if (view && view->CharacterId() == (*wearer)->staticDataId()) return view.get();
  }
  return nullptr;
}

std::shared_ptr<cranwork::Currency> EpicCharacterViewManager::WornCostume(std::string_view characterId) const {
  const auto character = std::ranges::find(m_characters, characterId, &cranwork::Character::staticDataId);
  const std::string costume = character != m_characters.end() ? WornCostumeId(**character) : "";
  // An unknown character and one without a costume both arrive here as an empty string, and no
  // currency is looked up.
  return costume.empty() ? nullptr : m_currencyManager->GetCurrency(costume);
}

void EpicCharacterViewManager::PlayParticlesOnCharacter(std::string_view cardId) {
  const EpicCharacterView* view = GetEpicCharacterView(cardId);
  if (!view) return;
  const Rect shape = view->spriteRenderer().localBounds();
  Node& emitter = m_shinyParticle->node();
  // There is one emitter for all characters, so playing it on another view takes it away from the
  // previous one. It is moved under the view first because the sprite's local bounds are then the
  // right coordinates for it.
  emitter.SetParent(view->node());
  emitter.SetPosition(shape.center());
  emitter.SetSize(shape.size());
  m_shinyParticle->Play();
}

}  // namespace qf::game
