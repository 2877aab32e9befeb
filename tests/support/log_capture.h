#pragma once

#include <string>
#include <vector>

#include "base/log.h"

namespace qf {

/// Collects what is logged while it exists.
struct LogCapture {
  std::vector<std::string> infos;
  std::vector<std::string> warnings;
  /// Error lines and exceptions.
  std::vector<std::string> errors;

  Subscription tap = TapLog([this](LogLevel level, std::string_view line) {
    (level == LogLevel::Info ? infos : level == LogLevel::Warning ? warnings : errors).emplace_back(line);
  });
};

}  // namespace qf
