#pragma once

#include <memory>
#include <vector>

#include "engine/scene/template.h"
#include "game/ui/screens/ui_screen.h"
#include "game/ui/widgets/ui_base_collection.h"

namespace qf {
class ScrollView;
}

namespace qf::cranwork {
struct BaseCollectorData;
class Content;
class CurrencyManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class NotificationManager;
class Routiner;
class UpgradeableBaseCollectorItem;

/// Whether a generator's or a collector's record has a card of this content that the collection lists.
[[nodiscard]] bool TakesPart(const cranwork::BaseCollectorData& record, const cranwork::CurrencyManager& currencies,
                             const cranwork::Content& content);

/// The generators: those of the stage first, then, apart, those of later stages.
class UIGeneratorCollection final : public UIBaseCollection<UpgradeableBaseCollectorItem> {
 public:
  void Describe(Fields& f) override;

  /// Says whether it made any row.
  bool Setup(std::vector<std::shared_ptr<cranwork::BaseCollectorData>> records, std::function<void()> onClose);
  void Refresh();

 private:
  Handle<Node> m_futureStageContainer;
  Handle<Node> m_futureEpisodesText;
  Handle<Node> m_futureEpisodesLine;
  TemplateRef m_itemTemplate;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
};

/// The collectors, VIP ones left out.
class UICollectorCollection final : public UIBaseCollection<UpgradeableBaseCollectorItem> {
 public:
  void Describe(Fields& f) override;

  /// Says whether it made any row.
  bool Setup(std::vector<std::shared_ptr<cranwork::BaseCollectorData>> records, std::function<void()> onClose);
  void Refresh();

 private:
  [[nodiscard]] bool Lists(const cranwork::BaseCollectorData& record) const;

  TemplateRef m_itemTemplate;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
};

/// The generators' tab: the cards of generators and collectors, each with its level and the way to upgrade it.
class UIGeneratorListScreen final : public UIScreen, public IMenuScreen {
 public:
  static constexpr std::string_view kGeneratorCardTag = "tag_generator_card";

  void Describe(Fields& f) override;

  [[nodiscard]] ScrollView& ScrollRect() const { return *m_scrollRect; }
  [[nodiscard]] const std::vector<Handle<UpgradeableBaseCollectorItem>>& GeneratorItems() const;
  [[nodiscard]] const std::vector<Handle<UpgradeableBaseCollectorItem>>& CollectorItems() const;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnAfterShow() override;
  void OnRefresh() override { OnBeforeShow(); }

  Handle<ScrollView> m_scrollRect;
  Handle<UICollectorCollection> m_collectorCollection;
  Handle<UIGeneratorCollection> m_generatorCollection;
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<NotificationManager> m_notificationManager{this};
};

}  // namespace qf::game
