#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/inject/container.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Animator;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
}

namespace qf::game {

class AssetService;
class UIExplosionService;

struct FloatingData {
  /// A finished text; may be empty.
  std::string text;
  /// With a currency, its icon is shown, and an amount above 0 beside it.
  std::string currencyId;
  double amount = 0;
  /// The amount also flies to its counter.
  bool isToExplode = false;
  float speed = 1;
  /// Where the message rises from, in the world of screens (pixels from the lower left), kept on the screen; none
  /// is the template's place.
  std::optional<Vec2> screenPosition;
};

/// A short message that rises over the interface and removes itself. Its template decides where.
class FloatingText final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetData(FloatingData data);
  /// Seconds at speed 1.
  [[nodiscard]] float AnimationClipLength() const;

 private:
  void OnStart() override;
  void PlaceMessageAt(Vec2 screenPosition);

  Handle<Text> m_descriptionText;
  Handle<Node> m_iconContainer;
  Handle<Image> m_icon;
  Handle<Text> m_amountText;
  Handle<Animator> m_animator;
  Injected<UIExplosionService> m_explosionService{this};
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  FloatingData m_data;
};

/// Makes floating texts below its node, and binds itself in its scene's container.
///
///     m_floatingTexts->Create({m_i18n->Get("floating_text.costume_locked")});
class FloatingTextService final : public Installer {
 public:
  void Describe(Fields& f) override { f("m_floatingTextTemplate", m_floatingTextTemplate); }
  void InstallBindings(Container& container) override;

  /// Shows it at once.
  FloatingText& Create(FloatingData data);
  /// Shows it after those that are waiting. The delay counts only for the first of a series.
  void DoFloatingFeedback(FloatingData data, float delayToBegin = 0);

 private:
  void OnCreated() override;
  Routine PlaySeries(float delayToBegin);

  TemplateRef m_floatingTextTemplate;
  std::deque<FloatingData> m_waiting;
  RoutineHandle m_series;
};

}  // namespace qf::game
