#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/save/saved_game_data.h"

namespace qf::veltrane {
class VeltraneSDK;
struct VeltraneError;
}  // namespace qf::veltrane

namespace qf::game {

class PlayerPersistenceManager;

/// The player's answer to two saves that compete for this device, as one step that ends in one whole save. It is
/// recorded before it is sent and stays recorded until it has been carried out here too; meanwhile no sync goes out,
/// and the next start finishes it before anything syncs. It lives in the application's container.
class SaveChoice final : public Injectable {
 public:
  struct Recorded {
    bool keepCloud = false;
    /// The conflict came from a sign-in, whose identity belongs to `cloudPlayerId`.
    bool afterSignIn = false;
    std::string cloudPlayerId;
  };

  /// Called with whether the player may choose anew: not when no answer came, since the back end may have carried
  /// the choice out.
  using OnFailure = std::function<void(bool mayChooseAgain)>;

  explicit SaveChoice(Container& container);

  /// Records the choice, then tells the back end. After a success the local save is still as it was.
  void Make(const SaveConflict& conflict, bool keepCloud, std::function<void()> onSuccess, OnFailure onFailure);

  [[nodiscard]] std::optional<Recorded> recorded() const;
  /// Once the choice has been carried out on both sides.
  void Forget();

 private:
  void Record(const Recorded& choice);

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<PlayerPersistenceManager> m_playerPersistenceManager{this};
  Subscription m_syncHold;
  Lifetime m_lifetime;
};

}  // namespace qf::game
