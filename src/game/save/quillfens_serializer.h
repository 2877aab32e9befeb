#pragma once

#include <vector>

#include "cranwork/runtime/json_serializer.h"

namespace qf::cranwork {
class IEventManager;
}

namespace qf::game {

class ServerClock;

/// Stamps every write pass with the server time, and announces it with a `SavedDataSerializedEvent`.
class QuillfensJsonSerializer final : public cranwork::JsonSerializer {
 public:
  QuillfensJsonSerializer(cranwork::SaveFolder folder, const cranwork::ITimerService& timers, const ServerClock& clock,
                          cranwork::IEventManager& eventManager)
      : JsonSerializer(std::move(folder), &timers), m_clock(clock), m_eventManager(eventManager) {}

  void MarkDirty(const std::string& savedId, cranwork::ISavedData& record) override;
  void SerializeDirty() override;

  /// Ignores further changes to the records with this prefix, so that entities still alive cannot bring back what
  /// has been deleted.
  void StopWriting(std::string prefix) { m_endedPrefixes.push_back(std::move(prefix)); }

 private:
  const ServerClock& m_clock;
  cranwork::IEventManager& m_eventManager;
  std::vector<std::string> m_endedPrefixes;
};

}  // namespace qf::game
