#pragma once

#include <cstdint>
#include <optional>

#include "base/files.h"
#include "engine/device/device.h"

namespace qf {

struct ApplicationSettings {
  /// A headless device also means no window and no sound.
  DeviceSettings device;
  std::string windowTitle = "Quillfens";
  int windowWidth = 540;
  int windowHeight = 960;
  /// None leaves chance to the operating system.
  std::optional<std::uint64_t> seed;
  /// A play on a stepped clock saves thousands of times a minute, and cannot wait for the disk each time.
  Flush flush = Flush::Yes;
};

}  // namespace qf
