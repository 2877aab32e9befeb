#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Button;
class CanvasGroup;
class SignalBus;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class GoalItem;
class I18N;

/// The ascend button was pressed. The boss fight answers with its confirmation screen.
/// Sent by `UIGoalPanel`.
struct OnAscendButtonClickedSignal {};

/// One of the marks that count a stage's claimed goals.
class GoalCheckItem final : public Component {
 public:
  void Describe(Fields& f) override { f("m_completeImage", m_completeImage); }
  void SetGoalStatus(bool claimed);

 private:
  Handle<Node> m_completeImage;
};

/// The stage's goals in the HUD, the count of those claimed, and the button that ends the stage. It binds itself into
/// the scene's container, and has its items from its first frame on.
class UIGoalPanel final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  /// In the order of their slots. A slot that was used up before the scene began has none.
  [[nodiscard]] std::span<const Handle<GoalItem>> GoalItems() const { return m_goalItems; }
  [[nodiscard]] GoalItem* GetGoalItem(std::string_view goalId) const;
  /// The button "ascend".
  [[nodiscard]] Button& AscendButton() const;
  [[nodiscard]] Node& ShinyStarParticle() const { return *m_shinyStarParticle; }

  /// Required for the ascension, claimed so far, and on offer in the whole stage.
  [[nodiscard]] int TotalGoals() const;
  [[nodiscard]] int CompletedGoals() const;
  [[nodiscard]] int MaxGoals() const;
  [[nodiscard]] bool HasNextStage() const;

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;

  void UpdateProgress();
  void ShowAscendButton(bool shown);
  void Ascend();
  void OnBossFightEnd();

  Handle<CanvasGroup> m_canvasGroup;
  Handle<Text> m_sessionText;
  Handle<Text> m_quantityGoalsText;
  TemplateRef m_goalCheckItemModel;
  Handle<Node> m_goalCheckContainer;
  Handle<Node> m_goalProgressLiner;
  Handle<Button> m_ascendButton;
  Handle<Node> m_goalsProgressContainer;
  Handle<Node> m_moreSeasonsContainer;
  Handle<Node> m_noGoalsRemainingText;
  Handle<Node> m_shinyStarParticle;
  TemplateRef m_goalItemTemplate;
  Handle<Node> m_goalItemContainer;
  std::string m_showdownAudio;

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<SignalBus> m_signalBus{this};

  std::vector<Handle<GoalItem>> m_goalItems;
  std::vector<Handle<GoalCheckItem>> m_goalCheckItems;
};

}  // namespace qf::game
