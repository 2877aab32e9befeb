/*
 * Puts a line of dialogue in a bubble and arranges it around whoever stands at the line's point.
 * Set compares the placement it wants with the one on show: a match goes straight to ShowLine,
 * while a difference destroys the old widgets, waits for the figure's ActorReady and then runs
 * Place. Place makes the body and tail for the speech type and hands them to PlaceOffscreen or
 * PlaceAbove. It stores the placement only at its end, so an attempt that stops early is started
 * afresh by the next Set.
 */
#include "game/story/bubble_actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/application.h"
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

// The type's number is the index into the list. A list that is too short, or an unset template,
// gives none: with two templates, type 2 has no widget.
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

// The text is left out on purpose of the comparison: a new line alone must not cause a new
// placement.
bool OrvikPlotPointSpeechBubbleActor::Placement::operator==(const Placement& other) const {
  return point == other.point && speaker == other.speaker && speechType == other.speechType &&
         isOffscreen == other.isOffscreen && costume == other.costume && animation == other.animation;
}

void OrvikPlotPointSpeechBubbleActor::Set(const std::shared_ptr<const cranwork::IPlotPointActorData>& data) {
  // Shares ownership with the caller's pointer while pointing at the derived type. The data must
  // not be null, and data of another type throws.
  m_data = {data, &dynamic_cast<const Data&>(*data)};
  node().SetActive(true);

  const OrvikPlotPointBackground* background = m_controller->background();
  Node* point = background ? background->GetPoint(m_data->_position) : nullptr;
  const Handle<OrvikPlotPointImageActor> speaker = point ? point->FindInChildren<OrvikPlotPointImageActor>() : nullptr;
  Placement wanted{point, speaker, m_data->_speechType};
  if (speaker) {
    // The layout must be current before the speaker is measured. On a screen 1080 wide, a speaker
    // at x 600 is offscreen, while one at exactly 540 still counts as seen.
    RebuildLayout(m_controller->node());
    wanted.isOffscreen = std::abs(PlaceOf(speaker->node()).x) > m_controller->node().size().x / 2;
    wanted.costume = speaker->data()->_costume;
    wanted.animation = speaker->data()->_animation;
  }
  if (m_placement && *m_placement == wanted) return ShowLine();

  // Forgotten before the checks below, so that no early return leaves a placement that the next
  // Set could match.
  m_placement.reset();
  m_body = nullptr;
  for (Node* old : node().children()) old->SetActive(false);
  node().DestroyChildren();
  if (!background) return LogError("The scenery object couldn't be found for this frame");
  if (!point) return LogError("The position '{0}' couldn't be found for this frame", m_data->_position);
  if (!speaker) return LogError("The actor object couldn't be found for this frame");

  // The wait also ends when the speaker is destroyed, and then nothing is placed.
  StartRoutine(After(Until([speaker] { return !speaker || speaker->ActorReady; }), [this, speaker, wanted] {
    if (speaker) Place(*speaker, wanted);
  }));
}

Vec2 OrvikPlotPointSpeechBubbleActor::PlaceOf(const Node& other) const {
  return ScreenToLocal(node(), ScreenPoint(other));
}

void OrvikPlotPointSpeechBubbleActor::Place(const OrvikPlotPointImageActor& speaker, Placement placement) {
  const Node& screen = m_controller->node();
  RebuildLayout(m_controller->node());
  node().SetScale(1);
  node().SetWorldPosition(screen.worldRect().center());
  Node* bodyNode = InstantiateOfType(m_bodyTemplates, m_data->_speechType, node());
  if (!bodyNode) return;
  SpeechBubbleBodyData& body = *Handle<SpeechBubbleBodyData>(bodyNode->Get<SpeechBubbleBodyData>());
  // The text goes in before the second rebuild, because the body's size and its joints are
  // measured afterwards.
  body.m_text->SetText(m_data->_text._english);
  RebuildLayout(m_controller->node());

  const Vec2 feet = PlaceOf(speaker.node());
  const Node* anchor = speaker.speechAnchor();
  if (placement.isOffscreen) {
    PlaceOffscreen(body, InstantiateOfType(m_tailOffscreenTemplates, m_data->_speechType, node()), feet);
  } else if (speaker.isSkeletal() && !anchor) {
    node().SetActive(false);
    return LogError("Bone game object for the speech bubble position not found");
  } else {
    PlaceAbove(body, InstantiateOfType(m_tailTemplates, m_data->_speechType, node()), feet, anchor, speaker.height());
  }

  // Keeps the body within the screen's sides. With a screen 1080 wide and a body 600 wide the
  // slack is 240, so x 400 becomes 240. A body wider than the screen gets slack 0 and is centred,
  // which also keeps the clamp's bounds in order.
  const float slack = std::max(0.f, screen.size().x / 2 - bodyNode->size().x / 2);
  bodyNode->SetPosition({std::clamp(bodyNode->position().x, -slack, slack), bodyNode->position().y});
  m_body = body;
  m_placement = std::move(placement);
  ShowLine();
}

void OrvikPlotPointSpeechBubbleActor::Clear() {
  // A body that is kept for the next line must not keep the middle of a jolt.
  if (m_body) app().tweens().CompleteAll(m_body->node().lifetime());
  node().SetActive(false);
}

void OrvikPlotPointSpeechBubbleActor::ShowLine() {
  if (!m_body) return;
  if (m_body->m_text->text() != m_data->_text._english) m_body->m_text->SetText(m_data->_text._english);
  // Ends a jolt that is still running, so that quick lines never have two at once on the body.
  app().tweens().CompleteAll(m_body->node().lifetime());
  PunchScale(m_body->node(), {0.06f, 0.06f}, {.seconds = 0.25f, .vibrato = 4});
  m_audioManager->PostEvent("Play_speech");
}

void OrvikPlotPointSpeechBubbleActor::PlaceOffscreen(SpeechBubbleBodyData& body, Node* tail, Vec2 speaker) {
  body.node().SetPosition({0, DEFAULT_OFFSET_Y});
  // The bodies have a joint on each side, so the nearest one already faces the speaker.
  const Node* joint = Cheapest(body.m_specificTailOffscreenPositions, [&](const Node& each) {
    const Vec2 way = PlaceOf(each) - speaker;
    return std::hypot(way.x, way.y);
  });
  // Without a tail or a joint the body stays alone at the default height.
  if (!tail || !joint) return;
  tail->SetPosition(PlaceOf(*joint));
  tail->SetScale(joint->scale());
}

void OrvikPlotPointSpeechBubbleActor::PlaceAbove(SpeechBubbleBodyData& body, Node* tail, Vec2 speaker,
                                                 const Node* anchor, float height) {
  const auto joints = body.m_specificTailPositions;
  if (tail && anchor && !joints.empty()) {
    // The tail leans away from the middle of the screen, and the body is moved until one of its joints is on it.
    const Vec2 tip = PlaceOf(*anchor);
    const Vec2 mirror{speaker.x <= 0 ? 1.f : -1.f, 1};
    tail->SetPosition(tip);
    tail->SetScale(mirror);
    const Vec2 root = tip + Vec2{0, tail->size().y};
    body.node().SetPosition(root);
    // Only joints with the tail's own mirroring compete, by horizontal distance; the others cost
    // infinity.
    const Node* joint = Cheapest(joints, [&](const Node& each) {
      return each.scale() == mirror ? std::abs(root.x - PlaceOf(each).x) : std::numeric_limits<float>::infinity();
    });
    // The scale is checked again because Cheapest still returns a joint when all cost infinity.
    // With the root at (100, 200) and the joint at (130, 210), the body moves to (70, 190), which
    // brings the joint onto the root.
    if (joint && joint->scale() == mirror) body.node().SetPosition(body.node().position() + root - PlaceOf(*joint));
    return;
  }

  // A speaker far enough from the middle has the bubble moved towards them.
  const float reach = body.m_actorPositionOffsetForBubbleDeslocation;
  // With a reach of 200 and a shift of 80, a speaker at 250 gives 80, one at -250 gives -80, and
  // one at 100 gives 0.
  const float x = speaker.x >= reach ? body.m_bubbleXDeslocation : speaker.x <= -reach ? -body.m_bubbleXDeslocation : 0;
  if (!anchor) {
    body.node().SetPosition({x, speaker.y + height});
    if (tail) tail->SetPosition({speaker.x, speaker.y + height});
  } else {
    const Vec2 tip = PlaceOf(*anchor);
    body.node().SetPosition({x, tip.y + (tail ? tail->size().y : 0)});
    if (tail) tail->SetPosition(tip);
  }
  // The tail is mirrored by the side of the body the speaker is on: a speaker at 250 with the body
  // at 80 gives -1.
  if (tail) tail->SetScale({speaker.x <= x ? 1.f : -1.f, 1});
}

}  // namespace qf::game
