#include "veltrane/http/settings.h"

namespace qf::veltrane {

VeltraneSDKSettings VeltraneSDKSettings::Below(std::string_view serverUrl) {
  while (serverUrl.ends_with('/')) serverUrl.remove_suffix(1);
  const std::string root(serverUrl);
  return {.devEndPoint = root + "/api",
          .liveEndPoint = root + "/api",
          .stagingEndPoint = root + "/api",
          .probeUrl = root + "/probe",
          .spreadsheetUrl = root,
          .uploadUrl = root};
}

const std::string& VeltraneSDKSettings::EndPoint(TypeAPIEnvironment environment) const {
  if (environment == TypeAPIEnvironment::dev) return devEndPoint;
  return environment == TypeAPIEnvironment::staging ? stagingEndPoint : liveEndPoint;
}

}  // namespace qf::veltrane
