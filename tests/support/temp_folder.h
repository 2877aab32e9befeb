#pragma once

#include "base/files.h"

namespace qf {

/// A new empty folder that is removed, with all in it, at the end of the test.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  [[nodiscard]] const Path& path() const { return m_path; }
  [[nodiscard]] Path operator/(const Path& below) const { return m_path / below; }

 private:
  Path m_path;
};

}  // namespace qf
