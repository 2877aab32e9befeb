#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf::cranwork {
class Content;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class I18N;

/// On a building that the stage does not have: writes into the text beside it when that generator comes, if ever.
class UIGeneratorAvailableText final : public Component {
 private:
  void OnStart() override;
  /// The first stage that has the generator; empty for none.
  [[nodiscard]] std::string FindStage(const std::string& generatorName) const;

  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
