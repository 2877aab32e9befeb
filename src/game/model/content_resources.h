#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {
class IStaticDataManager;
}

namespace qf::game {

/// How one content looks and sounds. It has the id of that content, and so makes no entity: one would take the
/// content's place in the entity cache.
struct ContentResourcesData final : cranwork::StaticData {
  std::string _soundtrackResource;
  std::string _loadingScreenBackground;
  std::string _worldCameraColor;
  std::string _bottomMapResource;
  std::string _topMapResource;
  std::string _bonusAdButtonResource;
  std::string _tradeButtonResource;
  std::string _floatingRewardEnabled;
  std::string _lastPlotPointEnabled;

  [[nodiscard]] const std::string& contentId() const { return _id; }
  [[nodiscard]] bool floatingRewardEnabled() const;
  /// Whether the content's last story scene is played.
  [[nodiscard]] bool lastPlotPointEnabled() const;
  [[nodiscard]] bool IsArcade() const;

  void Describe(Fields& f) override;
};

/// The resources of the contents whose data was loaded when it was made.
class ContentResourcesManager {
 public:
  explicit ContentResourcesManager(const cranwork::IStaticDataManager& staticData);

  /// The first record whose id contains `contentId`, else the main game's, else none.
  [[nodiscard]] const ContentResourcesData* GetContentResources(std::string_view contentId) const;
  /// Takes in the contents whose data was loaded since, as an event's is in the main game.
  void Refresh(const cranwork::IStaticDataManager& staticData);

 private:
  std::vector<std::shared_ptr<ContentResourcesData>> m_contentsResources;
};

}  // namespace qf::game
