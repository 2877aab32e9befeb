/*
 * Puts each reported value under its key in m_values and writes the whole document out again after
 * it; a write that fails is only logged.
 */
#include "vendors/online_services.h"

#include "base/log.h"

namespace qf::vendors {

Routine LocalOnlineServices::Initialize(std::string environmentName) {
  SetCustomKey("environment", environmentName);
  co_return;
}

void LocalOnlineServices::SetCustomKey(const std::string& key, const std::string& value) {
  m_values.Set(key, value);
  try {
    WriteFileAtomically(m_file, m_values.Dump(), Flush::No);
  } catch (const FileError& error) {
    LogWarning(error.what());
  }
}

}  // namespace qf::vendors
