#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/fields.h"

namespace qf::veltrane {

enum class TypeAPIEnvironment { dev, live, staging };

constexpr auto EnumNames(TypeAPIEnvironment) {
  using enum TypeAPIEnvironment;
  return std::to_array<EnumName<TypeAPIEnvironment>>({{"dev", dev}, {"live", live}, {"staging", staging}});
}

/// Every address that the client uses. None ends in '/'.
struct VeltraneSDKSettings {
  std::string devEndPoint;
  std::string liveEndPoint;
  std::string stagingEndPoint;
  /// Asked after a request got no answer, to tell an offline device from a silent back end.
  std::string probeUrl;
  /// The service that exports the word filter's lists.
  std::string spreadsheetUrl;
  /// The service that stores debug uploads.
  std::string uploadUrl;

  /// The addresses of one server that stands in for all of these.
  [[nodiscard]] static VeltraneSDKSettings Below(std::string_view serverUrl);

  [[nodiscard]] const std::string& EndPoint(TypeAPIEnvironment environment) const;
};

}  // namespace qf::veltrane
