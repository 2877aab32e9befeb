#pragma once

#include "cranwork/story/plot_point_actor.h"
#include "game/story/story_data.h"

namespace qf {
class Image;
class SkeletonVisual;
}  // namespace qf

namespace qf::cranwork {
class Content;
class CurrencyManager;
class ILoaderService;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class PPController;
struct PlotPointApprovedActors;

/// On the templates of still art.
class PlotPointActorRenderer final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Where a bubble's tail points.
  Handle<Node> m_speechBubbleContainer;
  Handle<Image> m_baseActorImage;
};

/// A character standing at a point of the background: a skeleton if it has one, or else a still picture.
class OrvikPlotPointImageActor final : public cranwork::IPlotPointActor {
 public:
  using Data = OrvikPlotPointImageActorData;

  [[nodiscard]] const Data* data() const override { return m_data.get(); }
  void Set(const std::shared_ptr<const cranwork::IPlotPointActorData>& data) override;
  void Clear() override;
  /// A figure serves one character.
  [[nodiscard]] bool ShouldReuse(const cranwork::IPlotPointActorData& data) const override;

  /// Where its bubbles point; none for a figure that shows nothing, or a skeleton without the bone "speech".
  [[nodiscard]] Node* speechAnchor() const;
  [[nodiscard]] bool isSkeletal() const { return static_cast<bool>(m_skeletonVisual); }
  /// Of what it shows, as it is scaled; 0 for a figure that shows nothing.
  [[nodiscard]] float height() const;

  /// Bubbles wait for it, so that none points at a figure that is still sliding in.
  bool ActorReady = false;

 private:
  void LoadArt();
  void Dress();
  void LoadStaticArt();
  bool TryLoadStaticArt(std::string_view costume, std::string_view expression);
  /// The last part of the resource of the card that the player has put on the character.
  [[nodiscard]] std::string WornCostume() const;
  // These log a refusal.
  [[nodiscard]] bool IsCostumeApproved(std::string_view costume) const;
  [[nodiscard]] bool IsExpressionApproved(std::string_view expression) const;
  [[nodiscard]] bool Accept(const std::optional<std::string>& refusal) const;

  std::shared_ptr<const Data> m_data;
  Handle<SkeletonVisual> m_skeletonVisual;
  Handle<PlotPointActorRenderer> m_actorRenderer;
  /// Where the still art's template puts it, before it is mirrored.
  Vec2 m_rendererOffset;

  Injected<AssetService> m_assetService{this};
  Injected<PlotPointApprovedActors> m_approvedActors{this};
  Injected<PPController> m_controller{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
};

}  // namespace qf::game
