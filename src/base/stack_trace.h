#pragma once

#include <span>
#include <string>
#include <vector>

namespace qf {

/// The return addresses of the calls that led here, innermost first, without this call and `skip` more.
[[nodiscard]] std::vector<void*> CaptureStack(int skip = 0);

/// One line for each call: the function where the program exports its name, and always the module with the offset
/// into it, which `addr2line -f -C -e MODULE OFFSET` turns into a function, file and line.
[[nodiscard]] std::string DescribeStack(std::span<void* const> frames);

/// Inside a tap of the log: the calls that led to a warning, an error or an exception, innermost first; empty for
/// other lines and outside the taps.
[[nodiscard]] std::span<void* const> LoggedStack();

}  // namespace qf
