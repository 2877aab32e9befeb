#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class Content;
class Currency;
class CurrencyManager;
class IEventManager;
class IStaticDataManager;
struct ModifierData;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CardView;
class FeedbackManager;
class I18N;
class I18NText;
class IStoryActivity;
class SettingsManager;

/// Knows which epic cards arrive without their screen. It binds itself in the scene's container.
class NewCharacterScreenManager final : public Installer {
 public:
  void InstallBindings(Container& container) override;

  /// Never in a live event.
  [[nodiscard]] bool ShouldOpenNewCharacterScreen(const cranwork::Currency& card) const;

 private:
  void OnStart() override;

  Injected<cranwork::Content> m_content{this};
  Injected<SettingsManager> m_settingsReader{this};

  std::optional<std::vector<std::string>> m_wontDisplayList;
};

struct NewCharacterScreenData {
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
};

/// Introduces a new character or costume, and what it is good for. Story scenes wait meanwhile.
class NewCharacterScreen final : public UIScreenWith<NewCharacterScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  /// The row of one kind of multiplier.
  struct Upgrade {
    Handle<Node> container;
    Handle<Text> amountText;

    void Describe(Fields& f);
  };

  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;
  void OnAfterHide() override;

  void ShowBoosted(const cranwork::ModifierData& modifier);
  void ShowMultiplier(const cranwork::ModifierData& modifier);
  void SetPlotPointPlayback(bool canPlay);

  Handle<Button> m_okButton;
  Handle<I18NText> m_titleText;
  Handle<Text> m_characterNameText;
  Handle<Image> m_characterImage;
  Handle<CardView> m_associatedGeneratorCard;
  Handle<Image> m_modifierIcon;
  Handle<Text> m_associatedGeneratorNameText;
  Upgrade m_payoutUpgrade;
  Upgrade m_durationUpgrade;
  Upgrade m_bossFightUpgrade;
  std::string m_okSound;
  /// Plays while it is shown.
  std::string m_showSound;

  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<IStoryActivity> m_story{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

}  // namespace qf::game
