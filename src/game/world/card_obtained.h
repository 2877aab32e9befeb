#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace qf::cranwork {
class IEventManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class DevicePrefsUtility;
class EpicCharacterView;
class EpicCharacterViewManager;
class FeedbackManager;
class GeneratorHeroMomentManager;
class INewCostumeTutorial;
class NewCharacterScreenManager;
class PrefsManager;
class ScreenManager;
class SettingsManager;

/// Queues all that the player sees when a character's card is won for the first time: its screen, its figure in the
/// town and the buildings that it improves. It binds itself in the scene's container.
class CurrencyObtainedEventManager final : public Installer {
 public:
  static constexpr std::string_view IS_FIRST_COSTUME_KEY = "is_first_costume";
  static constexpr std::string_view COSTUME_TUTORIAL_ENABLED = "costume_tutorial_enabled";

  void InstallBindings(Container& container) override;

  [[nodiscard]] bool IsUnlockAnimationPlaying() const { return m_unlockAnimationPlaying; }

 private:
  using Card = std::shared_ptr<cranwork::UpgradeableCurrency>;

  void OnStart() override;
  void OnCurrencyObtainedEvent(const Card& card);
  void AddNewCharacterScreenFeedback(const Card& card);
  void AddEpicCharacterSpriteChangeFeedback(Handle<EpicCharacterView> figure);
  void AddEpicCharacterUnlockFeedback(Handle<EpicCharacterView> figure, const Card& card);
  void OfferCostumeTutorial(const Card& costume);

  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<EpicCharacterViewManager> m_characterViewManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<NewCharacterScreenManager> m_newCharacterScreenManager{this};
  Injected<GeneratorHeroMomentManager> m_generatorHeroMomentManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<INewCostumeTutorial> m_costumeTutorial{this};

  bool m_unlockAnimationPlaying = false;
};

}  // namespace qf::game
