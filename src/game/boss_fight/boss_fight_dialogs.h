#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf {
class Preferences;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class CardView;
class I18N;
class ICharacterUpgrades;

/// Asks whether to end the stage. The story answers a yes with the closing scene, which holds the fight.
class BossFightConfirmationScreen final : public UIScreen {
 public:
  /// The card that multiplies the fight's score.
  static constexpr std::string_view UPGRADEABLE_CHARACTER_ID = "character_card_e2";
  static constexpr std::string_view BOSS_FIGHT_CONFIRMATION_TITLE_KEY = "screen.boss_fight_confirmation.title";
  static constexpr std::string_view EPISODE_COMPLETE_DEFAULT_KEY = "episode x complete!";
  /// Each stage tells its own ending and tip, as "<key>.<stage>", and these serve a stage without its own.
  static constexpr std::string_view STORY_KEY = "screen.boss_fight_confirmation.story";
  static constexpr std::string_view TIP_KEY = "screen.boss_fight_confirmation.card";

  void Describe(Fields& f) override;
  [[nodiscard]] Button& DoItButton() const;

 private:
  void OnInit() override;
  void Populate() override;

  Handle<Node> m_overlay;
  [[nodiscard]] std::string StageText(std::string_view key) const;

  Handle<Text> m_titleText;
  Handle<Text> m_storyText;
  Handle<Text> m_tipText;
  Handle<Button> m_doItButton;
  Handle<CardView> m_cardView;
  Handle<Button> m_upgradeButton;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<I18N> m_i18n{this};
  Injected<ICharacterUpgrades> m_upgrades{this};
};

/// The instructions, in three pages. They are also the pause screen, so nothing on them may run in game time.
class BossFightInfoScreen final : public UIScreen {
 public:
  [[nodiscard]] static bool IsFirstTime(const Preferences& preferences);

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnAfterHide() override;
  void TurnTo(const Node& page, std::string_view sound = {});

  Handle<Node> m_duckContainer;
  Handle<Node> m_jumpContainer;
  Handle<Node> m_powerContainer;
  Handle<Button> m_duckButton;
  Handle<Button> m_jumpButton;
  Handle<Button> m_okButton;
  std::string m_duckButtonSound;
  std::string m_jumpButtonSound;
  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::Content> m_content{this};
};

}  // namespace qf::game
