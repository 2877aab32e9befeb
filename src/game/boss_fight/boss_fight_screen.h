#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/ui/pointer.h"
#include "game/ui/celebration.h"

namespace qf {
class Animator;
class Button;
class Text;
}  // namespace qf

namespace qf::game {

class AudioManager;
class BossFightEnemy;
class BossFightPlayer;
class BossFightPowerBar;
class BossFightResults;
class BossFightScreenController;
class I18N;
class ScreenManager;
class ShowdownPointsText;
class UIButton;

/// The showdown that ends a stage, from its title to the claim. It lies just below the screen stack.
class BossFightScreen final : public Component, public IPointerHandler {
 public:
  static constexpr const char* TOP_STRIP_COLOR = "#8143B3";
  static constexpr const char* BOTTOM_STRIP_COLOR = "#93337D";

  enum class Phase { Intro, Ready, Fighting, Paused, Ending, Results };

  void Describe(Fields& f) override;

  void Show(std::shared_ptr<BossFightScreenController> controller, StartBossFightSignal fight);
  /// Leaves a normal fight a moment to run.
  void ForceFinish();

  [[nodiscard]] bool isShowing() const { return node().activeSelf(); }
  [[nodiscard]] Phase phase() const { return m_phase; }
  [[nodiscard]] bool IsBossFightEnded() const { return m_phase >= Phase::Ending; }
  [[nodiscard]] float TimeSpendInFight() const;
  [[nodiscard]] BossFightEnemy& enemy() const;
  [[nodiscard]] BossFightPlayer& player() const;

  void OnPlayerHit();
  void OnAttackFinished();
  void OnPointerDown(const Pointer& /*pointer*/) override { OnTap(); }

 private:
  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;

  Routine Intro();
  void OnTap();
  void OnControl(void (BossFightPlayer::*move)());
  void BeginFight();
  void SetPaused(bool paused);
  void SetFightersMoving(bool moving);
  void CountDown();
  Routine EndFight();
  void Claim();
  /// An empty key hides the message, or leaves out the line that asks for a tap.
  void Say(std::string_view key, std::string_view promptKey = {});

  Handle<Node> m_fightContainer;
  Handle<Node> m_actionContainer;
  /// The timer, the multiplier, the power bar and the information button.
  Handle<Node> m_fightHud;
  Handle<Text> m_modifiableText;
  Handle<Text> m_timeText;
  Handle<Text> m_bossFightText;
  Handle<Text> m_promptText;
  Handle<Button> m_infoButton;
  Handle<Button> m_exitButton;
  Handle<UIButton> m_jumpButton;
  Handle<UIButton> m_duckButton;
  Handle<Button> m_claimRewardButton;
  Handle<Animator> m_hitAnimation;
  Handle<BossFightEnemy> m_bossFightEnemy;
  Handle<BossFightPlayer> m_bossFightPlayer;
  Handle<BossFightPowerBar> m_powerBar;
  Handle<BossFightResults> m_rewardContainer;
  TemplateRef m_showdownPointsText;
  /// Each of the last so many seconds ticks.
  int m_hurryTimer = 5;
  std::string m_tickSound;
  std::string m_timesUpSound;
  std::string m_claimSound;

  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ScreenManager> m_screenManager{this};
  std::shared_ptr<BossFightScreenController> m_bossFightScreenController;
  std::function<void()> m_onFinished;
  std::vector<Handle<ShowdownPointsText>> m_showdownPointsTextsPool;
  Phase m_phase = Phase::Intro;
  double m_duration = 0;
  /// The seconds left; in a debug fight, those gone by.
  double m_currentTime = 0;
  int m_previousTime = 0;
  bool m_playerHit = false;
  bool m_bossFightMiddleCame = false;
};

}  // namespace qf::game
