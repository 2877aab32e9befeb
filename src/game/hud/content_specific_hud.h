#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace qf {
class CanvasGroup;
class Image;
}  // namespace qf

namespace qf::game {

struct ActiveContent;

/// Gives the HUD its look for a live event, and clears its sides when a boss fight ends. A sprite named `…_event` gives
/// way to the current event's own, `…_{event id}` ("ui/hud/top_strip_event_local"), where there is one.
class ContentSpecificHUDManager final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  struct SetSpriteToImage {
    Handle<Image> image;
    SpriteRef sprite;

    void Describe(Fields& f);
  };

  struct ObjectToObject {
    Handle<Node> from;
    Handle<Node> to;

    void Describe(Fields& f);
  };

  void OnCreated() override;
  void OnStart() override;
  void ClearSides();
  SpriteRef EventOwnSprite(const SpriteRef& sprite, const std::optional<std::string>& eventId);

  std::vector<SetSpriteToImage> m_setSpriteToImages;
  std::vector<ObjectToObject> m_objectToObjects;
  Handle<CanvasGroup> m_bottomLeftHUD;
  Handle<CanvasGroup> m_middleLeftHUD;
  Handle<CanvasGroup> m_rightHUD;
  Handle<Node> m_eventBalloonContainer;
  Handle<Node> m_specialOfferContainer;
  Injected<ActiveContent> m_activeContent{this};
};

/// Switches its node off in every kind of content but those that it names.
class StateByContent final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  bool m_mainContent = false;
  /// Mini events included.
  bool m_eventContent = false;
  bool m_miniEventContent = false;
  Injected<ActiveContent> m_activeContent{this};
};

}  // namespace qf::game
