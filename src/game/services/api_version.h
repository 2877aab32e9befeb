#pragma once

#include <string_view>

#include "engine/inject/injected.h"
#include "veltrane/http/settings.h"

namespace qf::game {

/// Which version and environment of the back end the build talks to. A tester can force either in the preferences.
class APIVersionUtility final : public Injectable {
 public:
  static constexpr std::string_view API_VERSION_KEY = "api_ver";
  static constexpr std::string_view OVERRIDE_API_VERSION_KEY = "override_api_ver";
  static constexpr std::string_view API_ENVIRONMENT_KEY = "api_env";
  static constexpr std::string_view OVERRIDE_API_ENVIRONMENT_KEY = "override_api_env";

  using Injectable::Injectable;

  /// 0 until the back end has answered.
  [[nodiscard]] int APIVersion() const;
  /// A forced value that names none is logged and gives staging, never the live back end.
  [[nodiscard]] veltrane::TypeAPIEnvironment APIEnvironment() const;
};

}  // namespace qf::game
