#pragma once

#include <vector>

#include "cranwork/runtime/json_serializer.h"

namespace qf::cranwork {
class IEventManager;
}

namespace qf::game {

class PlayerPersistenceManager;
class ServerClock;

/// Stamps every write pass with the server time, and announces it with a `SavedDataSerializedEvent`. A damaged record
/// is restored from the change that the back end has not confirmed yet, or else from the cloud save, or else from the
/// newest save kept aside.
class QuillfensJsonSerializer final : public cranwork::JsonSerializer {
 public:
  QuillfensJsonSerializer(cranwork::SaveFolder folder, const cranwork::ITimerService& timers, const ServerClock& clock,
                          cranwork::IEventManager& eventManager, const PlayerPersistenceManager& persistence)
      : JsonSerializer(std::move(folder), &timers),
        m_clock(clock),
        m_eventManager(eventManager),
        m_persistence(persistence) {}

  void MarkDirty(const std::string& savedId, cranwork::ISavedData& record) override;
  void SerializeDirty() override;

  /// Ignores further changes to the records with this prefix, so that entities still alive cannot bring back what
  /// has been deleted.
  void StopWriting(std::string prefix) { m_endedPrefixes.push_back(std::move(prefix)); }

 private:
  [[nodiscard]] std::vector<std::string> CopiesOf(const std::string& savedId) const override;
  [[nodiscard]] std::vector<std::string> KeptCopiesOf(const std::string& savedId) const override;
  [[nodiscard]] bool HasEnded(const std::string& savedId) const;

  const ServerClock& m_clock;
  cranwork::IEventManager& m_eventManager;
  const PlayerPersistenceManager& m_persistence;
  std::vector<std::string> m_endedPrefixes;
};

}  // namespace qf::game
