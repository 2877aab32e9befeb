#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cranwork/story/plot_point_actor.h"
#include "engine/scene/template.h"
#include "game/story/story_data.h"

namespace qf {
class Text;
}

namespace qf::game {

class AudioManager;
class OrvikPlotPointImageActor;
class PPController;

/// On the body of each kind of bubble, whose pivot is the middle of its lower edge.
class SpeechBubbleBodyData final : public Component {
 public:
  void Describe(Fields& f) override;

  /// A speaker at least this far from the middle of the screen has the bubble moved towards them, by the second.
  float m_actorPositionOffsetForBubbleDeslocation = 0;
  float m_bubbleXDeslocation = 0;
  /// Where a tail may join, for a body that has no straight edge. Each serves the tails that are mirrored as it is.
  std::vector<Handle<Node>> m_specificTailPositions;
  std::vector<Handle<Node>> m_specificTailOffscreenPositions;
  Handle<Text> m_text;
};

/// A line, in a bubble beside whoever stands at its point.
class OrvikPlotPointSpeechBubbleActor final : public cranwork::IPlotPointActor {
 public:
  using Data = OrvikPlotPointSpeechBubbleActorData;

  void Describe(Fields& f) override;

  [[nodiscard]] const Data* data() const override { return m_data.get(); }
  /// Placed again only when the speaker, its look, the kind of bubble or whether the speaker is seen has changed;
  /// otherwise it takes the new line at once.
  void Set(const std::shared_ptr<const cranwork::IPlotPointActorData>& data) override;
  void Clear() override;
  [[nodiscard]] bool ShouldReuse(const cranwork::IPlotPointActorData&) const override { return true; }

 private:
  /// What a placement was made for.
  struct Placement {
    Handle<Node> point;
    Handle<OrvikPlotPointImageActor> speaker;
    SpeechType speechType = SpeechType::Default;
    bool isOffscreen = false;
    std::string costume;
    std::string animation;

    [[nodiscard]] bool operator==(const Placement& other) const;
  };

  void Place(const OrvikPlotPointImageActor& speaker, Placement placement);
  // Places are in the bubble's own space, whose origin is the middle of the screen.
  void PlaceOffscreen(SpeechBubbleBodyData& body, Node* tail, Vec2 speaker);
  void PlaceAbove(SpeechBubbleBodyData& body, Node* tail, Vec2 speaker, const Node* anchor, float height);
  void ShowLine();
  [[nodiscard]] Vec2 PlaceOf(const Node& other) const;

  /// By speech type. A tail's pivot is its tip.
  std::vector<TemplateRef> m_bodyTemplates;
  std::vector<TemplateRef> m_tailTemplates;
  std::vector<TemplateRef> m_tailOffscreenTemplates;

  std::shared_ptr<const Data> m_data;
  Handle<SpeechBubbleBodyData> m_body;
  /// That of the bubble as it is shown; none while it is not.
  std::optional<Placement> m_placement;
  Injected<PPController> m_controller{this};
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
