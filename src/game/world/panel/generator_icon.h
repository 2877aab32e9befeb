#pragma once

#include <optional>

#include "engine/motion/tween.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/world/generator_panel.h"

namespace qf {
class Image;
class Text;
}  // namespace qf

namespace qf::game {

class AssetService;
class AudioManager;
class ContentResourcesManager;
class UIExplosionService;

/// What a generator is doing: its medallion with the cycle's progress, its payout, and the button that collects it.
class UIGeneratorPanelIcon final : public Component {
 public:
  void Describe(Fields& f) override;

  void Init(GeneratorPtr generator, CardPtr card);

  [[nodiscard]] Button& CollectButton() const { return *m_collectButton; }
  /// The picture by which the running content shows a generator's card.
  [[nodiscard]] SpriteRef PictureOf(const CardPtr& card) const;

 private:
  void OnFrame() override;
  void ShowPayout();
  void ShowProgress();
  void ShowCollectButton(bool show);
  void Collect();

  Handle<Image> m_generatorCollectButtonIcon;
  Handle<Node> m_generatorPayoutContainer;
  Handle<Text> m_generatorPayoutText;
  Handle<Text> m_generatorCollectPayoutText;
  Handle<Text> m_generatorAutomatedPayoutText;
  Handle<Node> m_generatorCollectPayoutTransform;
  Handle<Node> m_generatorAutomatedPayoutTransform;
  Handle<Image> m_generatorIcon;
  /// A spinner, for cycles too short to follow.
  Handle<Image> m_fastGeneratorFillProgress;
  Handle<Image> m_generatorFillProgress;
  Handle<Button> m_collectButton;
  Handle<Button> m_generatorInfoButton;
  std::string m_collectSound;
  std::string m_generatorIconSound;

  GeneratorPtr m_generator;
  CardPtr m_upgradeableCurrency;
  std::optional<double> m_prevPayout;
  Tween m_collectPunch;
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<ContentResourcesManager> m_contentResourcesManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<UIExplosionService> m_explosionService{this};
};

}  // namespace qf::game
