#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltrane/http/veltrane_http.h"

namespace qf::veltrane {

/// The operations of one resource. Each takes the owner of its callbacks first and returns the `Call`.
class Controller {
 public:
  explicit Controller(VeltraneHttp& http) : m_http(http) {}
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

 protected:
  ~Controller() = default;

  VeltraneHttp& m_http;
};

}  // namespace qf::veltrane
