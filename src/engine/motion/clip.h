#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/motion/ease.h"
#include "engine/scene/references.h"

namespace qf {

class Sprite;

/// `Offset` adds to the position, so it also works on a node that a layout places. `Alpha` is the canvas group's,
/// or else the graphic's. `Active` and `Sprite` change at their keys, without blending.
enum class ClipProperty { Position, Offset, Scale, Rotation, Size, Alpha, Color, Active, Sprite };

[[nodiscard]] std::span<const EnumName<ClipProperty>> EnumNames(ClipProperty);

/// One property of one node over time:
///
///     <track target="#panel" property="scale" keys="0: 0.8; 0.25: 1 OutBack"/>
///
/// A key's ease leads up to it; without one the track's `ease` does. Without a target it is the player's own node.
class ClipTrack {
 public:
  void Describe(Fields& f);

  [[nodiscard]] float length() const { return m_keys.empty() ? 0 : m_keys.back().time; }

  /// Remembers what `Restore` puts back.
  void Begin(Node& owner);
  void Apply(float time);
  void Restore();
  /// An offset never outlasts its clip.
  void End();

 private:
  struct Value {
    std::array<float, 4> numbers{};
    std::shared_ptr<const Sprite> sprite;
  };

  struct Key {
    float time = 0;
    Value value;
    Ease ease = Ease::Linear;
  };

  [[nodiscard]] Key ParseKey(std::string_view text, const FieldOptions& options) const;
  [[nodiscard]] Value Read() const;
  void Write(const Value& value);

  Handle<Node> m_target;
  ClipProperty m_property = ClipProperty::Position;
  Ease m_ease = Ease::InOutSine;
  std::string m_keyText;
  std::vector<Key> m_keys;
  Value m_before;
  Vec2 m_addedOffset;
};

struct ClipEvent {
  float at = 0;
  std::string name;

  void Describe(Fields& f) {
    f("at", at);
    f("name", name);
  }
};

/// Tracks and events on one time line, in seconds.
struct Clip {
  std::string name;
  /// At least as long as its last key and event.
  float length = 0;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  void Describe(Fields& f);
};

/// Plays one clip at a time on a node.
class ClipPlayer {
 public:
  /// Shows the clip's first pose at once. The clip must stay where it is while it plays.
  void Play(Clip& clip, Node& owner, bool loop);
  /// Leaves the pose as it is, or puts back what the clip changed.
  void Stop(bool restore);

  /// Reports every event that is passed, however long the step, with the pose of its moment. `onEvent` may play
  /// another clip, which ends the step. Answers the time left over, once, when a clip that does not loop ends.
  std::optional<float> Advance(float seconds, const std::function<void(std::string_view)>& onEvent);

  [[nodiscard]] const Clip* clip() const { return m_clip; }
  [[nodiscard]] float time() const { return m_time; }

 private:
  void Show(float time);

  Clip* m_clip = nullptr;
  float m_time = 0;
  std::size_t m_nextEvent = 0;
  unsigned m_run = 0;
  bool m_loop = false;
  bool m_ended = false;
};

}  // namespace qf
