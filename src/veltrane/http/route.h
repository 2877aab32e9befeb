#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/format.h"

namespace qf::veltrane {

/// Makes a value safe as one path segment or one query value. '*' stays as it is.
[[nodiscard]] std::string EncodeValue(FormatArg value);

enum class Verb { Get, Post, Put, Delete };

/// Where a request goes: its verb, and its end point below the base URL.
struct Route {
  /// Fills the pattern's "{0}" in with percent-encoded values. A flag is written "True" or "False".
  template <class... Values>
  Route(Verb routeVerb, std::string_view pattern, const Values&... values)
      : verb(routeVerb), endPoint(Format(pattern, EncodeValue(values)...)) {}

  /// Appends one "name=value" to the query.
  void AddQuery(std::string_view name, FormatArg value);

  Verb verb;
  std::string endPoint;
  /// Headers of this request alone. They hold credentials, so the request history shows only their names.
  std::vector<std::pair<std::string, std::string>> secretHeaders;
};

}  // namespace qf::veltrane
