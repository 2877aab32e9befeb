#pragma once

#include <functional>
#include <optional>

#include "base/files.h"
#include "engine/inject/injected.h"
#include "veltrane/http/call.h"

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class ABGroupManager;
class PlayerPersistenceManager;

/// Operations on the account as a whole. It lives in the application's container.
class PlayerManager final : public Injectable {
 public:
  using Injectable::Injectable;

  /// The server time of the last local write, as it was stored; none when this device has no save.
  /// Throws `FileError`.
  [[nodiscard]] std::optional<std::string> ReadLatestSave() const;
  /// Whether this device holds any saved record, whatever became of the stamp of its last write.
  [[nodiscard]] bool HasLocalSave() const;

  /// Deletes the player on the back end; no sync runs meanwhile. The callbacks outlive every scene.
  void DeletePlayer(std::function<void()> onSuccess, veltrane::FailureCallback onFailure);

  /// Removes the save and all preferences but the A/B group. A running content writes nothing afterwards.
  void ClearLocalPersistence();

 private:
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<PlayerPersistenceManager> m_playerPersistenceManager{this};
  Injected<ABGroupManager> m_abGroupManager{this};
  Subscription m_syncHold;
  Lifetime m_lifetime;
};

}  // namespace qf::game
