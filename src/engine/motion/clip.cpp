/*
 * Turns key text into tracks, and plays the tracks and events of a clip on a node. Reading parses
 * and orders everything once, so that playback can search the keys and walk the events by index.
 * ClipPlayer::Advance moves the time, Show applies each track at that time, and a track blends two
 * keys and writes the result to its target. Callbacks may replace the clip in the middle of this,
 * so m_run changes with each Stop and the running calls compare it before they go on.
 */
#include "engine/motion/clip.h"

#include <algorithm>

#include "base/format.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"

namespace qf {
namespace {

Color ColorOf(const Node& node) {
  const auto* graphic = node.Get<Graphic>();
  return graphic ? graphic->color() : Color();
}

SpriteRef SpriteOf(const Node& node) {
  const auto* graphic = node.Get<SpriteGraphic>();
  return graphic ? graphic->sprite() : nullptr;
}

}  // namespace

std::span<const EnumName<ClipProperty>> EnumNames(ClipProperty) {
  using P = ClipProperty;
  static constexpr EnumName<P> kNames[] = {{"position", P::Position}, {"offset", P::Offset}, {"scale", P::Scale},
                                           {"rotation", P::Rotation}, {"size", P::Size},     {"alpha", P::Alpha},
                                           {"color", P::Color},       {"active", P::Active}, {"sprite", P::Sprite}};
  return kNames;
}

void ClipTrack::Describe(Fields& f) {
  f("target", m_target);
  f("property", m_property);
  f("ease", m_ease);
  // Read after the property and the ease, because ParseKey uses both.
  f("keys", m_keyText);
  if (!f.reading()) return;

  FieldOptions options = f.options();
  options.markup = true;
  m_keys.clear();
  for (const std::string& key : Split(m_keyText, ';')) m_keys.push_back(ParseKey(key, options));
  // Apply searches by time and needs this order. Two keys may share a time, which makes the value
  // jump there to the later one.
  if (!std::ranges::is_sorted(m_keys, {}, &Key::time)) throw JsonError("the keys are not in order");
}

ClipTrack::Key ClipTrack::ParseKey(std::string_view text, const FieldOptions& options) const {
  const std::size_t colon = text.find(':');
  // Without a colon both cuts yield the whole text, so nothing fails before the test below rejects
  // it.
  const auto time = ParseNumber<float>(text.substr(0, colon));
  std::vector<std::string> words = SplitWords(text.substr(colon + 1));
  if (colon == text.npos || !time || words.empty()) throw JsonError(Format("'{0}' is not 'time: value'", Trim(text)));

  Key key{*time, {}, m_ease};
  // The last word is an ease only if a value remains before it. "0.4: 0 300 OutQuad" gives the
  // value "0 300" and OutQuad, while a lone word is always the value.
  if (const auto ease = words.size() > 1 ? ParseEnum<Ease>(words.back()) : std::nullopt) {
    key.ease = *ease;
    words.pop_back();
  }
  const Json value = Join(words, " ");
  if (m_property == ClipProperty::Sprite) {
    key.value.sprite = FromJson<SpriteRef>(value, options);
    // Step keeps Apply from blending, which would lose the sprite, as a blend carries numbers
    // only.
    key.ease = Ease::Step;
  } else if (m_property == ClipProperty::Active) {
    key.value.numbers = {FromJson<bool>(value) ? 1.0f : 0.0f};
    key.ease = Ease::Step;
  } else if (m_property == ClipProperty::Color) {
    const auto color = FromJson<Color>(value);
    key.value.numbers = {color.r, color.g, color.b, color.a};
  } else {
    const auto pair = FromJson<Vec2>(value, options);
    key.value.numbers = {pair.x, pair.y};
  }
  return key;
}

void ClipTrack::Begin(Node& owner) {
  // The owner stays the target for later plays as well.
  if (!m_target) m_target = owner;
  m_before = Read();
}

// Finds the first key after the time and blends towards it from the one before. With "0.4: 0 300;
// 0.8: 0 0 InQuad" at 0.6, half of the span has passed, InQuad makes that 0.25, and y is 225.
// Before the first key its value holds, and after the last key that one does.
void ClipTrack::Apply(float time) {
  const auto next = std::ranges::upper_bound(m_keys, time, {}, &Key::time);
  if (next == m_keys.begin()) return Write(next->value);
  const Key& previous = next[-1];
  if (next == m_keys.end() || next->ease == Ease::Step) return Write(previous.value);

  // The next key is strictly later than the time and the previous one is not, so the divisor is
  // above zero.
  const float t = Eased(next->ease, (time - previous.time) / (next->time - previous.time));
  Value blend;
  std::ranges::transform(previous.value.numbers, next->value.numbers, blend.numbers.begin(),
                         [t](float from, float to) { return Lerp(from, to, t); });
  Write(blend);
}

void ClipTrack::Restore() { Write(m_before); }

void ClipTrack::End() {
  // Writing zero takes out what the track had added. Other properties keep their last value.
  if (m_property == ClipProperty::Offset) Write({});
}

ClipTrack::Value ClipTrack::Read() const {
  const Node& node = *m_target;
  switch (m_property) {
    case ClipProperty::Position: return {{node.position().x, node.position().y}};
    // An offset counts from zero, so Restore removes the clip's share and keeps any other movement
    // of the node.
    case ClipProperty::Offset: break;
    case ClipProperty::Scale: return {{node.scale().x, node.scale().y}};
    case ClipProperty::Rotation: return {{node.rotation()}};
    case ClipProperty::Size: return {{node.size().x, node.size().y}};
    case ClipProperty::Alpha: {
      const auto* group = node.Get<CanvasGroup>();
      return {{group ? group->alpha() : ColorOf(node).a}};
    }
    case ClipProperty::Color: {
      const Color color = ColorOf(node);
      return {{color.r, color.g, color.b, color.a}};
    }
    case ClipProperty::Active: return {{node.activeSelf() ? 1.0f : 0.0f}};
    case ClipProperty::Sprite: return {{}, SpriteOf(node)};
  }
  return {};
}

void ClipTrack::Write(const Value& value) {
  if (!m_target) return;
  Node& node = *m_target;
  const auto [x, y, z, w] = value.numbers;
  switch (m_property) {
    case ClipProperty::Position: return node.SetPosition({x, y});
    case ClipProperty::Offset:
      // Only the track's own earlier share is replaced: at 120 with 20 added, a new offset of 30
      // gives 130. Movement by others in between survives.
      return node.SetPosition(node.position() - std::exchange(m_addedOffset, {x, y}) + Vec2{x, y});
    case ClipProperty::Scale: return node.SetScale({x, y});
    case ClipProperty::Rotation: return node.SetRotation(x);
    case ClipProperty::Size: return node.SetSize({x, y});
    case ClipProperty::Alpha:
      if (auto* group = node.Get<CanvasGroup>()) return group->SetAlpha(x);
      if (auto* graphic = node.Get<Graphic>()) return graphic->SetAlpha(x);
      // With neither a group nor a graphic there is nothing to fade, so a group is added, and
      // later writes find it.
      return node.Add<CanvasGroup>().SetAlpha(x);
    case ClipProperty::Color:
      if (auto* graphic = node.Get<Graphic>()) graphic->SetColor({x, y, z, w});
      return;
    case ClipProperty::Active: return node.SetActive(x != 0);
    case ClipProperty::Sprite:
      if (auto* graphic = node.Get<SpriteGraphic>()) graphic->SetSprite(value.sprite);
      return;
  }
}

void Clip::Describe(Fields& f) {
  f("name", name);
  f("length", length);
  f("track", tracks);
  f("event", events);
  if (!f.reading()) return;

  // Advance walks the events by index and needs them in order of time. Events at the same moment
  // keep their written order.
  std::ranges::stable_sort(events, {}, &ClipEvent::at);
  if (!events.empty()) length = std::max(length, events.back().at);
  for (const ClipTrack& track : tracks) length = std::max(length, track.length());
}

void ClipPlayer::Play(Clip& clip, Node& owner, bool loop) {
  // Takes the old clip's offsets out before the new tracks read their starting values.
  Stop(false);
  m_clip = &clip;
  // A clip without length cannot loop, since Advance would subtract 0 for ever.
  m_loop = loop && clip.length > 0;
  m_ended = false;
  m_nextEvent = 0;
  // All tracks remember their values before Show writes any, so a track never records what another
  // has just changed.
  for (ClipTrack& track : clip.tracks) track.Begin(owner);
  // Events at 0 are not told here but by the next Advance.
  Show(0);
}

void ClipPlayer::Stop(bool restore) {
  // Counted even when nothing plays; it tells an Advance or Show still under way to give up.
  ++m_run;
  Clip* stopped = std::exchange(m_clip, nullptr);
  if (!stopped) return;
  for (ClipTrack& track : stopped->tracks) restore ? track.Restore() : track.End();
}

std::optional<float> ClipPlayer::Advance(float seconds, const std::function<void(std::string_view)>& onEvent) {
  if (!m_clip || m_ended) return std::nullopt;
  const Clip& clip = *m_clip;
  const unsigned run = m_run;

  float time = m_time + seconds;
  // Each round is one pass of a looping clip. With a length of 1, a time of 0.9 and a step of 1.3,
  // the time goes 2.2, 1.2, 0.2: two passes tell all their remaining events, and the third those
  // up to 0.2.
  for (;; time -= clip.length, m_nextEvent = 0) {
    while (m_nextEvent < clip.events.size() && clip.events[m_nextEvent].at <= time) {
      const ClipEvent& event = clip.events[m_nextEvent++];
      Show(event.at);
      onEvent(event.name);
      // The clip was stopped or replaced, so the rest of the step is dropped.
      if (m_run != run) return std::nullopt;
    }
    if (!m_loop || time < clip.length) break;
  }

  Show(std::min(time, clip.length));
  if (m_run != run || time < clip.length) return std::nullopt;
  // Later calls then answer nothing, so the leftover is handed out once while the last pose stays.
  m_ended = true;
  return time - clip.length;
}

// Switching a node on runs callbacks, and those may play another clip.
void ClipPlayer::Show(float time) {
  const unsigned run = m_run;
  m_time = time;
  // The run is compared first, because m_clip may be null once it has changed.
  for (std::size_t i = 0; m_run == run && i < m_clip->tracks.size(); ++i) m_clip->tracks[i].Apply(time);
}

}  // namespace qf
