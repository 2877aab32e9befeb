#pragma once

#include "base/signal.h"
#include "engine/motion/clip.h"
#include "engine/scene/component.h"

namespace qf {

/// A state machine of clips. It starts in its first state, and again whenever its node is switched on.
/// Disabling the component only pauses it.
///
///     <Animator>
///       <state name="Idle"/>
///       <state name="Jump" from="Idle" next="Idle">
///         <track property="offset" keys="0: 0; 0.4: 0 300 OutQuad; 0.8: 0 InQuad"/>
///         <event at="0.8" name="EndJump"/>
///       </state>
///     </Animator>
class Animator : public Component {
 public:
  void Describe(Fields& f) override;

  /// Enters, at once, the first state that has this trigger and may follow the current one; otherwise nothing
  /// happens. On a node that is off, the trigger waits until it is switched on.
  void SetTrigger(std::string_view trigger);
  /// Enters a state by name, whatever the current one. Answers whether there is one.
  bool Play(std::string_view state);

  [[nodiscard]] std::string_view stateName() const;
  /// In seconds at speed 1.
  [[nodiscard]] float stateLength() const { return m_state ? m_state->clip.length : 0; }
  /// Of any state; 0 when there is none of that name.
  [[nodiscard]] float LengthOf(std::string_view state) const;
  [[nodiscard]] float stateTime() const { return m_player.time(); }

  [[nodiscard]] float speed() const { return m_speed; }
  void SetSpeed(float speed);

  /// Calls back when a clip passes the event of that name.
  Subscription OnEvent(std::string name, std::function<void()> callback) const;
  /// Calls back when that state has been left, for another or because the node was switched off.
  Subscription OnStateExit(std::string state, std::function<void()> callback) const;

 private:
  struct State {
    Clip clip;
    /// The state's name, unless given.
    std::string trigger;
    /// The states that the trigger works in; all when empty.
    std::vector<std::string> from;
    /// Entered when the clip ends. Without one, the last pose is held.
    std::string next;
    bool loop = false;
    /// Whether leaving puts back what the clip changed.
    bool restore = false;

    void Describe(Fields& f);
  };

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  [[nodiscard]] State* Find(std::string_view name);
  void Enter(State* state);

  std::vector<State> m_states;
  float m_speed = 1;
  bool m_unscaled = false;

  State* m_state = nullptr;
  std::string m_waitingTrigger;
  ClipPlayer m_player;
  Signal<std::string_view> m_eventPassed;
  Signal<std::string_view> m_stateLeft;
};

}  // namespace qf
