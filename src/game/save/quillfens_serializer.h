#pragma once

#include <vector>

#include "base/signal.h"
#include "cranwork/runtime/json_serializer.h"

namespace qf::game {

class IRecordCopies;
class ServerClock;

/// Stamps every write pass with the server time, and tells `passWritten` what it wrote. A damaged record is restored
/// from `copies`: the change that the back end has not confirmed yet, or else the cloud save, or else the newest save
/// kept aside.
class QuillfensJsonSerializer final : public cranwork::JsonSerializer {
 public:
  QuillfensJsonSerializer(cranwork::SaveFolder folder, const cranwork::ITimerService& timers, const ServerClock& clock,
                          const IRecordCopies& copies)
      : JsonSerializer(std::move(folder), &timers), m_clock(clock), m_copies(copies) {}

  void MarkDirty(const std::string& savedId, cranwork::ISavedData& record) override;
  void SerializeDirty() override;

  /// After each pass that reached the disk, however it was started; the stamp of the pass is not among the texts.
  [[nodiscard]] const Signal<const Written&>& passWritten() const { return m_passWritten; }

  /// Ignores further changes to the records with this prefix, so that entities still alive cannot bring back what
  /// has been deleted.
  void StopWriting(std::string prefix) { m_endedPrefixes.push_back(std::move(prefix)); }

 private:
  [[nodiscard]] std::vector<std::string> CopiesOf(const std::string& savedId) const override;
  [[nodiscard]] std::vector<std::string> KeptCopiesOf(const std::string& savedId) const override;
  [[nodiscard]] bool HasEnded(const std::string& savedId) const;

  const ServerClock& m_clock;
  const IRecordCopies& m_copies;
  std::vector<std::string> m_endedPrefixes;
  Signal<const Written&> m_passWritten;
};

}  // namespace qf::game
