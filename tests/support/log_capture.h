#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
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

  /// Takes the errors that say these keys have no text, for a test that shows made-up keys; false if one is missing.
  bool TakeMissingTexts(std::initializer_list<std::string_view> keys) {
    bool all = true;
    for (const std::string_view key : keys) {
      const std::string line = "[I18N.Get]: No text for the key '" + std::string(key) + "'";
      const auto found = std::ranges::find(errors, line);
      all = all && found != errors.end();
      if (found != errors.end()) errors.erase(found);
    }
    return all;
  }
};

}  // namespace qf
