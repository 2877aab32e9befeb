#pragma once

#include <string_view>

#include "base/time.h"
#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class ISavedDataManager;
}

namespace qf::game {

class AssetService;
class I18N;
class SaveGameListener;

/// Tells how the last cloud save went. A failure stays on show through the retries, until one succeeds. Before all
/// that, it tells of a disk that takes nothing, for as long as it does: then nothing is saved at all.
class SaveStatusView final : public Component {
 public:
  static constexpr std::string_view REQUESTING_SAVE_SUFFIX = "requesting";
  static constexpr std::string_view FAILED_SAVE_SUFFIX = "failed";
  static constexpr std::string_view SUCCEEDED_SAVE_SUFFIX = "succeeded";
  /// From how far behind the cloud save is told of as failing for a long time, rather than as out of reach.
  static constexpr Millis LONG_FAILURE = kHour;

  void Describe(Fields& f) override;

 private:
  void OnFrame() override { UpdateSyncIcons(); }
  void UpdateSyncIcons();
  void ShowAge();
  void Show(std::string text, std::string_view iconSuffix);
  void SetSpinning(bool spinning);

  Handle<Image> m_icon;
  Handle<Text> m_text;
  Injected<SaveGameListener> m_saveGameListener{this};
  Injected<cranwork::ISavedDataManager> m_savedDataManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};

  std::string_view m_iconSuffix;
  Tween m_spin;
  bool m_hasConnectionProblem = false;
};

}  // namespace qf::game
