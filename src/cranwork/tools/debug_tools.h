#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
class Dropdown;
class Text;
class TextInput;
}  // namespace qf

// The sample front end's debug panel: a button shows or hides a row of tools, each of which acts on the framework's
// services directly and says what it did in the log, in lines that begin with "Debug: ".
namespace qf::cranwork {

class Content;
class DependencyContainer;
class PlotPointController;
class Stage;

class CanvasDebugTool : public Component {
 public:
  void Describe(Fields& f) override;
  virtual void Initialize(DependencyContainer& container, bool active) = 0;
  /// Shows or hides the tool.
  virtual void Toggle(bool active);
  virtual void Cleanup() { _subscriptions.End(); }

 protected:
  void OnCreated() override;
  virtual void HandleClick() = 0;
  /// A tool with nothing to choose cannot be confirmed.
  void ShowOptions(std::vector<std::string> options);
  [[nodiscard]] std::string chosen() const;

  DependencyContainer* _dependencyContainer = nullptr;
  Lifetime _subscriptions;
  Handle<Button> _button;
  /// Absent for a tool that chooses nothing.
  Handle<Dropdown> _dropdown;
};

/// Completes the current stage: buys every generator up to its last unit target, and claims every goal.
class CanvasDebugAscendStageTool final : public CanvasDebugTool {
 public:
  void Initialize(DependencyContainer& container, bool active) override;

 private:
  void HandleClick() override;
  void CompleteGenerators(const Stage& stage);
  void CompleteGoals(Stage& stage);

  std::shared_ptr<Content> _content;
};

/// Starts or extends a timed boost; switches another boost on or off.
class CanvasDebugBoostTool final : public CanvasDebugTool {
 public:
  void Initialize(DependencyContainer& container, bool active) override;
  void Toggle(bool active) override;

 private:
  void HandleClick() override;
  void ShowChoice();

  std::vector<std::string> _boostIds;
};

/// Starts another content.
class CanvasDebugContentTool final : public CanvasDebugTool {
 public:
  void Initialize(DependencyContainer& container, bool active) override;

 private:
  void HandleClick() override;
};

/// Grants a typed amount, such as 1.5K, of a currency or of every card.
class CanvasDebugCurrencyTool final : public CanvasDebugTool {
 public:
  static constexpr std::string_view ALL_UPGRADEABLE_OPTION = "All Upgradeable Currencies";

  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container, bool active) override;
  void Toggle(bool active) override;
  /// Digits, at most one point or comma, more digits, then letters of a suffix.
  [[nodiscard]] static bool ValidateInput(std::string_view text, std::size_t offset, std::string_view character);

 private:
  void HandleClick() override;

  std::shared_ptr<Content> _content;
  Handle<TextInput> _inputField;
};

/// Plays a story sequence of the stage.
class CanvasDebugPlotPointTool final : public CanvasDebugTool {
 public:
  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container, bool active) override;

 private:
  void HandleClick() override;
  void ShowSequences();

  Handle<PlotPointController> _plotPointController;
};

/// Rolls and grants a reward.
class CanvasDebugRewardTool final : public CanvasDebugTool {
 public:
  void Initialize(DependencyContainer& container, bool active) override;

 private:
  void HandleClick() override;
};

/// Grants what the town would earn in a typed number of seconds; the clock stays where it is.
class CanvasDebugTimeSkipTool final : public CanvasDebugTool {
 public:
  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container, bool active) override;
  void Toggle(bool active) override;

 private:
  void HandleClick() override;

  bool _status = false;
  Handle<TextInput> _inputField;
};

/// The panel: `CanvasDebugUI<>`, whose button shows and hides every tool below it together. `CanvasDebugUI<T>`, for
/// a front end whose interface hosts one tool `T`, is the root view with that tool (canvas_ui.h).
template <class T = void>
class CanvasDebugUI;

template <>
class CanvasDebugUI<void> final : public Component {
 public:
  void Describe(Fields& f) override;
  void Initialize(DependencyContainer& container);
  void Cleanup();

 protected:
  void OnCreated() override;

 private:
  void HandleToggleButtonClick();

  std::vector<CanvasDebugTool*> _tools;
  Handle<Button> _toggleButton;
  bool _debugEnabled = false;
};

/// "1,500": the amount rounded to a whole number, with groups of three.
[[nodiscard]] std::string WholeWithGroups(double amount);

}  // namespace qf::cranwork
