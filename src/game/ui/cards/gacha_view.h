#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf {
class Image;
class Text;
}  // namespace qf

namespace qf::game {

class AssetService;

struct GachaViewData {
  /// The trunk's picture.
  std::string resource;
  /// A finished text.
  std::string amountGacha;
};

/// A trunk and how many of it. It is 240x240; a template can hold one as `<use template="gacha/gachaview"/>`.
class GachaView final : public Component {
 public:
  static GachaView& Create(Node& parent, const GachaViewData& data);

  void Describe(Fields& f) override;

  void SetData(const GachaViewData& data);

 private:
  Handle<Image> m_gachaImage;
  Handle<Text> m_gachaAmountText;
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
