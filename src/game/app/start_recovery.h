#pragma once

#include <string_view>

#include "base/lifetime.h"
#include "engine/inject/injected.h"

namespace qf::game {

struct ActiveContent;
class AssetBundleManager;
class AssetManager;
class I18N;
class LoadingScreen;

/// Decides what follows a start that failed, and a change of scene that failed. It never deletes a save, and never
/// goes round in circles unasked.
class StartRecovery final : public Injectable {
 public:
  enum class Cause {
    /// Downloaded data, which has been dropped from the cache.
    GameData,
    Save,
    /// Anything while the services or the scene "Game" were being set up.
    SetUp,
  };

  explicit StartRecovery(Container& container);

  /// Nothing may be using the save folder any more.
  void Recover(Cause cause, std::string_view message);
  void NoteSuccess() { m_hasFetchedAgain = false; }

 private:
  [[nodiscard]] bool SetSaveAside();
  void OfferRetry();
  void Reload();

  Injected<ActiveContent> m_activeContent{this};
  Injected<I18N> m_i18n{this};
  Injected<LoadingScreen> m_loadingScreen{this};
  Injected<AssetBundleManager> m_assetBundleManager{this};
  Injected<AssetManager> m_assetManager{this};
  bool m_hasFetchedAgain = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
