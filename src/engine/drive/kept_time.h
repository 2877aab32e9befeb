#pragma once

#include "base/files.h"
#include "base/time.h"

namespace qf {

/// Remembers in a data folder how far a stepped clock has run ahead, so that the next run does not start earlier.
class KeptTime {
 public:
  explicit KeptTime(const Path& dataFolder);

  /// The later of `now` and where the last run got to.
  [[nodiscard]] Millis StartFrom(Millis now) const { return std::max(now, m_reserved); }

  /// Call it before the clock gets to `moment`. It notes a little more, so that a kill cannot lose any and most
  /// frames write nothing.
  void Reserve(Millis moment);
  /// Notes the exact end of a run.
  void Finish(Millis moment);

 private:
  Path m_file;
  Millis m_reserved = 0;
};

}  // namespace qf
