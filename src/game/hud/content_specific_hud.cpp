/*
 * Gives the HUD its event look once at start and empties its sides when a boss fight ends. The two
 * paths are independent: the boss fight subscription is made in OnCreated whatever the content,
 * while images and nodes are swapped in OnStart, and only if the active content is an event. A
 * second component decides from the same content state whether its own node shows.
 */
#include "game/hud/content_specific_hud.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"

namespace qf::game {

void ContentSpecificHUDManager::SetSpriteToImage::Describe(Fields& f) {
  f("image", image);
  f("sprite", sprite);
}

void ContentSpecificHUDManager::ObjectToObject::Describe(Fields& f) {
  f("from", from);
  f("to", to);
}

void ContentSpecificHUDManager::Describe(Fields& f) {
  f("m_setSpriteToImages", m_setSpriteToImages);
  f("m_objectToObjects", m_objectToObjects);
  f("m_bottomLeftHUD", m_bottomLeftHUD);
  f("m_middleLeftHUD", m_middleLeftHUD);
  f("m_rightHUD", m_rightHUD);
  f("m_eventBalloonContainer", m_eventBalloonContainer);
  f("m_specialOfferContainer", m_specialOfferContainer);
}

void ContentSpecificHUDManager::OnCreated() {
  lifetime() += app().signalBus().Subscribe<OnBossFightEndSignal>([this] { ClearSides(); });
}

void ContentSpecificHUDManager::OnStart() {
  if (!m_activeContent->IsEvent()) return;
  const auto eventId = m_activeContent->CurrentEventContentId();
  for (const auto& [image, sprite] : m_setSpriteToImages) image->SetSprite(EventOwnSprite(sprite, eventId));
  for (const auto& [from, to] : m_objectToObjects) {
    from->SetActive(false);
    to->SetActive(true);
  }
}

// The suffix is replaced, not extended: with the id "event_local", "ui/hud/top_strip_event.png"
// becomes "ui/hud/top_strip_event_local.png". The given sprite comes back unchanged if it is
// empty, there is no id, its path lacks the suffix, or the event's own sprite does not load.
SpriteRef ContentSpecificHUDManager::EventOwnSprite(const SpriteRef& sprite,
                                                    const std::optional<std::string>& eventId) {
  constexpr std::string_view kShared = "_event.png";
  if (!sprite || !eventId || !sprite->path().ends_with(kShared)) return sprite;
  const std::string& path = sprite->path();
  const auto own = Sprite::Load(app(), Format("{0}_{1}.png", path.substr(0, path.size() - kShared.size()), *eventId));
  return own ? own : sprite;
}

void ContentSpecificHUDManager::ClearSides() {
  m_eventBalloonContainer->SetActive(false);
  m_specialOfferContainer->SetActive(false);
  for (const auto& side : {m_bottomLeftHUD, m_middleLeftHUD, m_rightHUD}) {
    // Alpha alone would leave unseen buttons catching taps, so raycasts are switched off too.
    side->SetAlpha(0);
    side->SetBlocksRaycasts(false);
  }
}

void StateByContent::Describe(Fields& f) {
  f("m_mainContent", m_mainContent);
  f("m_eventContent", m_eventContent);
  f("m_miniEventContent", m_miniEventContent);
}

void StateByContent::OnCreated() {
  const bool belongs = m_activeContent->IsEvent() ? m_eventContent : m_mainContent;
  // The mini event flag can only add to the choice above, never hide a node that it has let
  // through.
  node().SetActive(belongs || (m_miniEventContent && m_activeContent->IsMiniEvent()));
}

}  // namespace qf::game
