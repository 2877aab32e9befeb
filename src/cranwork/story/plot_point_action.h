#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/lifetime.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "engine/scene/geometry.h"

namespace qf::cranwork {

class BasePlotPointController;

enum class PlotPointActionState { Pending, Processing, Complete };

/// One step of a frame. An action may end its own sequence, so whoever calls into it holds it meanwhile.
class BasePlotPointAction : public std::enable_shared_from_this<BasePlotPointAction> {
 public:
  explicit BasePlotPointAction(BasePlotPointController& controller) : _controller(controller) {}
  virtual ~BasePlotPointAction() = default;

  [[nodiscard]] PlotPointActionState state() const { return _state; }
  [[nodiscard]] float progress() const;
  /// For logs and tools.
  [[nodiscard]] virtual std::string name() const = 0;

  /// Runs it from the start, whatever its state.
  void Execute(std::function<void()> onComplete);
  /// Undoes what can be undone, so that it may run again.
  virtual void Reset();
  /// Jumps to its end, without the callback.
  virtual void Skip() { Complete(false); }

 protected:
  virtual void Run() = 0;
  void Complete(bool dispatch);
  /// Becomes `Processing`, and has `DoUpdate` called each frame until it is complete or reset.
  void StartProcessing();
  virtual void DoUpdate(float /*deltaTime*/) {}

  [[nodiscard]] BasePlotPointController& controller() const { return _controller; }
  /// Ends when it is complete or reset.
  [[nodiscard]] Lifetime& whileProcessing() { return _whileProcessing; }

  float _progress = 0;

 private:
  BasePlotPointController& _controller;
  PlotPointActionState _state = PlotPointActionState::Pending;
  std::function<void()> _onComplete;
  Lifetime _whileProcessing;
};

struct IPlotPointActionData : IPlotPointData {
  static constexpr std::string_view kKind = "IPlotPointActionData";

  [[nodiscard]] std::string_view kind() const final { return kKind; }
  [[nodiscard]] virtual std::shared_ptr<BasePlotPointAction> CreateAction(
      BasePlotPointController& controller) const = 0;
};

/// On the last frame the player refuses, and the action stays pending.
class NextFramePlotPointAction final : public BasePlotPointAction {
 public:
  using BasePlotPointAction::BasePlotPointAction;

  [[nodiscard]] std::string name() const override { return "Go To Next Frame"; }

 private:
  void Run() override;
};

/// Takes its time, in game time. One of 0 seconds ends at its first frame.
class WaitPlotPointAction : public BasePlotPointAction {
 public:
  WaitPlotPointAction(BasePlotPointController& controller, float seconds)
      : BasePlotPointAction(controller), _seconds(seconds) {}

  [[nodiscard]] std::string name() const override;

 protected:
  void Run() override;
  virtual void OnProgress() {}

  float _seconds;

 private:
  void DoUpdate(float deltaTime) final;

  float _secondsRemaining = 0;
};

/// Moves the player's pan container at an even speed.
class PanPlotPointAction final : public WaitPlotPointAction {
 public:
  /// The end is asked for at every step, since it may move.
  PanPlotPointAction(BasePlotPointController& controller, float seconds, std::function<Vec2()> endPosition)
      : WaitPlotPointAction(controller, seconds), _endPosition(std::move(endPosition)) {}

  [[nodiscard]] std::string name() const override;
  void Reset() override;
  void Skip() override;

 private:
  void Run() override;
  void OnProgress() override;

  std::function<Vec2()> _endPosition;
  Vec2 _startPosition;
};

struct NextFramePlotPointActionData : IPlotPointActionData {
  [[nodiscard]] std::shared_ptr<BasePlotPointAction> CreateAction(BasePlotPointController& controller) const override;
};

struct WaitPlotPointActionData : IPlotPointActionData {
  float _seconds = 0;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<BasePlotPointAction> CreateAction(BasePlotPointController& controller) const override;
};

struct PanPlotPointActionData final : WaitPlotPointActionData {
  Vec2 _endPosition;

  void Describe(Fields& f) override;
  [[nodiscard]] std::shared_ptr<BasePlotPointAction> CreateAction(BasePlotPointController& controller) const override;
};

}  // namespace qf::cranwork
