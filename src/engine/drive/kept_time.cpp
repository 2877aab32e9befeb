#include "engine/drive/kept_time.h"

#include "base/text.h"

namespace qf {

KeptTime::KeptTime(const Path& dataFolder) : m_file(dataFolder / "driver_time") {
  m_reserved = std::min(ParseNumber<Millis>(ReadOwnFile(m_file).value_or("")).value_or(0), kMaxDate);
}

void KeptTime::Reserve(Millis moment) {
  if (moment > m_reserved) Finish(moment + kSecond);
}

void KeptTime::Finish(Millis moment) {
  m_reserved = moment;
  try {
    WriteFileAtomically(m_file, std::to_string(moment), Flush::No);
  } catch (const FileError&) {
    // A full or read-only disk is the game's to report, and it keeps no save that could be ahead of this.
  }
}

}  // namespace qf
