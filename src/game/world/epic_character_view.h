#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/ui/widgets/buttons.h"
#include "game/world/hero_moment_manager.h"

namespace qf {
class Particles;
class SpriteRenderer;
}  // namespace qf

namespace qf::cranwork {
class Character;
class Content;
class Currency;
class CurrencyManager;
class IEventManager;
class ILoaderService;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class EpicCharacterViewManager;
class FloatingTextService;
class I18N;
class PardelCamera;

enum class SilhouetteType { Character, Prop, Car };

constexpr auto EnumNames(SilhouetteType) {
  using enum SilhouetteType;
  return std::to_array<EnumName<SilhouetteType>>({{"Character", Character}, {"Prop", Prop}, {"Car", Car}});
}

/// One of the family, placed by hand in the town: in the costume that it wears, or a silhouette until that is won.
class EpicCharacterView final : public PointerHandler {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& CharacterId() const { return m_characterId; }
  [[nodiscard]] SpriteRenderer& spriteRenderer() const;

  void SetSprite();
  /// The camera comes, the town darkens and the figure fades in. `onComplete` may be empty.
  Routine PlayUnlockAnimation(std::function<void()> onComplete, float speed);

 private:
  void OnCreated() override;
  void OnStart() override;
  Routine ShowRewardFeedback(float speed);

  std::string m_characterId;
  SilhouetteType m_silhouetteType = SilhouetteType::Character;
  Handle<SpriteRenderer> m_spriteRenderer;
  Handle<Node> m_questionMarkRenderer;
  std::string m_rewardCharacterLockedFloatingTextKey = "floating_text.reward_character_locked";

  Injected<CanvasGroup> m_canvasGroup{this, GeneratorHeroMomentManager::kHudId};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<EpicCharacterViewManager> m_figures{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Injected<PardelCamera> m_pardelCamera{this};

  bool m_isObtained = false;
};

/// Finds the family's figures by card. It binds itself in the scene's container.
class EpicCharacterViewManager final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  [[nodiscard]] std::span<const Handle<EpicCharacterView>> EpicCharacterViews() const { return m_epicCharacterViews; }
  /// The figure of whoever wears that card.
  [[nodiscard]] EpicCharacterView* GetEpicCharacterView(std::string_view cardId) const;
  /// The card that the character wears; none for one that the content does not have, or that wears none.
  [[nodiscard]] std::shared_ptr<cranwork::Currency> WornCostume(std::string_view characterId) const;
  void PlayParticlesOnCharacter(std::string_view cardId);

 private:
  void OnCreated() override;
  void OnStart() override;

  Handle<Node> m_characterViewsWorldContainer;
  Handle<Particles> m_shinyParticle;

  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};

  std::vector<std::shared_ptr<cranwork::Character>> m_characters;
  std::vector<Handle<EpicCharacterView>> m_epicCharacterViews;
};

}  // namespace qf::game
