#include "game/story/bubble_actor.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/motion/tween.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/layout.h"
#include "game/services/audio_manager.h"
#include "game/story/background.h"
#include "game/story/figure_actor.h"
#include "game/story/pp_controller.h"

namespace qf::game {
namespace {

/// Above the middle of the screen, for a speaker who is not seen.
constexpr float DEFAULT_OFFSET_Y = 350;

Node* InstantiateOfType(const std::vector<TemplateRef>& templates, SpeechType type, Node& parent) {
  const auto index = static_cast<std::size_t>(type);
  return index < templates.size() && templates[index] ? &templates[index]->Instantiate(parent) : nullptr;
}

/// The first with the least cost; none when there are none.
template <class Cost>
Node* Cheapest(const std::vector<Handle<Node>>& joints, Cost cost) {
  const auto best = std::ranges::min_element(joints, {}, [&](const Handle<Node>& joint) { return cost(*joint); });
  return best == joints.end() ? nullptr : best->get();
}

}  // namespace

void SpeechBubbleBodyData::Describe(Fields& f) {
  f("m_actorPositionOffsetForBubbleDeslocation", m_actorPositionOffsetForBubbleDeslocation);
  f("m_bubbleXDeslocation", m_bubbleXDeslocation);
  f("m_specificTailPositions", m_specificTailPositions);
  f("m_specificTailOffscreenPositions", m_specificTailOffscreenPositions);
  f("m_text", m_text);
}

void OrvikPlotPointSpeechBubbleActor::Describe(Fields& f) {
  f("m_bodyTemplates", m_bodyTemplates);
  f("m_tailTemplates", m_tailTemplates);
  f("m_tailOffscreenTemplates", m_tailOffscreenTemplates);
}

void OrvikPlotPointSpeechBubbleActor::Set(const std::shared_ptr<const cranwork::IPlotPointActorData>& data) {
  m_data = {data, &dynamic_cast<const Data&>(*data)};
  for (Node* old : node().children()) old->SetActive(false);
  node().DestroyChildren();
  node().SetActive(true);

  const OrvikPlotPointBackground* background = m_controller->background();
  if (!background) return LogWarning("The scenery object couldn't be found for this frame");
  const Node* point = background->GetPoint(m_data->_position);
  if (!point) return LogWarning("The position '{0}' couldn't be found for this frame", m_data->_position);
  const Handle<OrvikPlotPointImageActor> speaker = point->FindInChildren<OrvikPlotPointImageActor>();
  if (!speaker) return LogWarning("The actor object couldn't be found for this frame");

  StartRoutine(After(Until([speaker] { return !speaker || speaker->ActorReady; }), [this, speaker] {
    if (speaker) Place(*speaker);
  }));
}

Vec2 OrvikPlotPointSpeechBubbleActor::PlaceOf(const Node& other) const {
  return ScreenToLocal(node(), ScreenPoint(other));
}

void OrvikPlotPointSpeechBubbleActor::Place(const OrvikPlotPointImageActor& speaker) {
  const Node& screen = m_controller->node();
  RebuildLayout(m_controller->node());
  node().SetScale(1);
  node().SetWorldPosition(screen.worldRect().center());
  Node* bodyNode = InstantiateOfType(m_bodyTemplates, m_data->_speechType, node());
  if (!bodyNode) return;
  SpeechBubbleBodyData& body = *Handle<SpeechBubbleBodyData>(bodyNode->Get<SpeechBubbleBodyData>());
  body.m_text->SetText(m_data->_text._english);
  RebuildLayout(m_controller->node());

  const float halfWidth = screen.size().x / 2;
  const Vec2 feet = PlaceOf(speaker.node());
  if (std::abs(feet.x) > halfWidth) {
    PlaceOffscreen(body, InstantiateOfType(m_tailOffscreenTemplates, m_data->_speechType, node()), feet);
  } else if (const Node* anchor = speaker.speechAnchor()) {
    PlaceAbove(body, InstantiateOfType(m_tailTemplates, m_data->_speechType, node()), PlaceOf(*anchor));
  } else {
    bodyNode->SetPosition({0, DEFAULT_OFFSET_Y});
  }

  const float slack = std::max(0.f, halfWidth - bodyNode->size().x / 2);
  bodyNode->SetPosition({std::clamp(bodyNode->position().x, -slack, slack), bodyNode->position().y});
  PunchScale(*bodyNode, {0.06f, 0.06f}, {.seconds = 0.25f, .vibrato = 4});
  m_audioManager->PostEvent("Play_speech");
}

void OrvikPlotPointSpeechBubbleActor::PlaceOffscreen(SpeechBubbleBodyData& body, Node* tail, Vec2 speaker) {
  body.node().SetPosition({0, DEFAULT_OFFSET_Y});
  const Node* joint = Cheapest(body.m_specificTailOffscreenPositions, [&](const Node& each) {
    const Vec2 way = PlaceOf(each) - speaker;
    return std::hypot(way.x, way.y);
  });
  if (!tail || !joint) return;
  tail->SetPosition(PlaceOf(*joint));
  tail->SetScale(joint->scale());
}

void OrvikPlotPointSpeechBubbleActor::PlaceAbove(SpeechBubbleBodyData& body, Node* tail, Vec2 anchor) {
  const Vec2 mirror{anchor.x > 0 ? -1.f : 1.f, 1};
  if (tail) {
    tail->SetPosition(anchor);
    tail->SetScale(mirror);
  }
  // The tail's node is as high as the gap that it bridges.
  const Vec2 root = anchor + Vec2{0, tail ? tail->size().y : 0};

  auto joints = body.m_specificTailPositions;
  std::erase_if(joints, [&](const Handle<Node>& joint) { return joint->scale() != mirror; });
  if (const Node* joint = Cheapest(joints, [&](const Node& each) { return std::abs(root.x - PlaceOf(each).x); })) {
    body.node().SetPosition(body.node().position() + root - PlaceOf(*joint));
  } else {
    const bool isAside = std::abs(anchor.x) >= body.m_actorPositionOffsetForBubbleDeslocation;
    body.node().SetPosition({isAside ? std::copysign(body.m_bubbleXDeslocation, anchor.x) : 0, root.y});
  }
}

}  // namespace qf::game
