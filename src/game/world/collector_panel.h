#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class CollectorEntity;
class Content;
class CurrencyManager;
class IEventManager;
class RewardManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class GachaService;
struct GeneratorPanelManager;
class IVipSubscription;
class OrvikCollectorEntity;
class SettingsManager;
class UIExplosionService;

/// A collector on the plaza: its picture, its progress, and the button that collects.
class CollectorPanel final : public Component {
 public:
  static constexpr std::string_view COLLECTOR_RESOURCE_DISABLED_APPEND = ".disabled";
  static constexpr std::string_view VIP_COLLECTOR_RESOURCE_KEY = "vip_collector_resource";
  static constexpr std::string_view VIP_COLLECTOR_MIN_STAGE = "subscription_min_stage";

  void Describe(Fields& f) override;

  /// `IsVip` is known when this returns. The VIP's panel stays hidden until the shop has answered or failed to.
  void Setup(const std::shared_ptr<cranwork::CollectorEntity>& collector);

  [[nodiscard]] Button& ViewButton() const;
  [[nodiscard]] Button& CollectButton() const;
  [[nodiscard]] bool IsVip() const { return m_isVip; }
  /// For the VIP, not the content's own entity but the subscription's.
  [[nodiscard]] const std::shared_ptr<OrvikCollectorEntity>& CollectorEntity() const { return m_entity; }
  /// The name of its picture.
  [[nodiscard]] const std::string& Resource() const { return m_resource; }
  [[nodiscard]] std::string SubscriptionProductKey() const;

  void OnBuyButtonClick();

 private:
  void OnCreated() override;
  void OnFrame() override;

  Routine SetUpVip(std::shared_ptr<OrvikCollectorEntity> base);
  void Show(std::shared_ptr<OrvikCollectorEntity> entity);
  [[nodiscard]] bool IsVipOnShow() const;
  /// None while the shop has no information.
  [[nodiscard]] std::optional<bool> IsSubscribed() const;

  void ShowPayout();
  void ShowPicture(bool subscribed);
  void ShowState();

  bool TryCollectReward();
  void OnInformationClick();

  Handle<Button> m_informationButton;
  Handle<Button> m_collectorViewButton;
  Handle<Image> m_visualPreview;
  Handle<Node> m_vipCollectorDisabledIcon;
  Handle<Node> m_collectorSmokeParticles;
  Handle<Node> m_collectorBrightnessParticles;
  Handle<Node> m_produceStateContainer;
  Handle<Node> m_waitToCollectStateContainer;
  Handle<Image> m_collectorIcon;
  Handle<Image> m_collectButtonIcon;
  Handle<Image> m_fillProgress;
  Handle<Text> m_payoutCurrencyText;
  Handle<Text> m_collectButtonText;
  Handle<Button> m_collectButton;
  Vec2 m_collectIdlePunch{1.0f / 3, 1.0f / 3};
  float m_collectIdleDuration = 1;
  int m_collectIdleVibrato = 0;
  Ease m_collectIdleEase = Ease::InBounce;

  Injected<IVipSubscription> m_subscription{this};
  Injected<GachaService> m_gachaService{this};
  Injected<UIExplosionService> m_explosionService{this};
  Injected<AssetService> m_assetService{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};

  /// None until it is set up.
  std::shared_ptr<OrvikCollectorEntity> m_entity;
  std::shared_ptr<cranwork::UpgradeableCurrency> m_upgradeableCurrency;
  std::string m_resource;
  Vec2 m_collectButtonOriginalLocalScale;
  bool m_isVip = false;
  bool m_clickable = true;
};

}  // namespace qf::game
