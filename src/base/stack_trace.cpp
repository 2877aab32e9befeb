/*
 * Collects return addresses as raw pointers and, as a separate step, turns such pointers into
 * text. Capturing does no symbol lookup, so that cost falls only on whoever asks for the
 * description. The description looks addresses up among the modules loaded at that time.
 */
#include "base/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qf {
namespace {

constexpr int kMostFrames = 64;

std::string Demangled(const char* symbol) {
  // `__cxa_demangle` allocates with malloc, hence `std::free`. It gives null for what is no
  // mangled name, and the symbol then stays as it is.
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                              &std::free);
  return demangled ? demangled.get() : symbol;
}

std::string Hex(std::uintptr_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%jx", static_cast<std::uintmax_t>(value));
  return buffer;
}

std::string FileName(const char* path) {
  const std::string_view whole = path ? path : "";
  const std::size_t slash = whole.rfind('/');
  return std::string(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
}

}  // namespace

std::vector<void*> CaptureStack(int skip) {
  std::vector<void*> frames(kMostFrames);
  const int count = backtrace(frames.data(), kMostFrames);
  frames.resize(static_cast<std::size_t>(std::max(count, 0)));
  // The extra one is this function's own frame: with `skip` 1 its caller goes too. The frames
  // dropped here still count towards `kMostFrames`.
  const auto dropped = static_cast<std::size_t>(std::max(skip, 0) + 1);
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(dropped, frames.size())));
  return frames;
}

std::string DescribeStack(std::span<void* const> frames) {
  std::string text;
  for (void* frame : frames) {
    // A return address points after its call: one byte back is still the call, and its line.
    const void* call = static_cast<const char*>(frame) - 1;
    const auto address = reinterpret_cast<std::uintptr_t>(call);
    Dl_info info{};
    // Zero means that no loaded module holds the address, so only the absolute value can be shown.
    if (dladdr(call, &info) == 0) {
      text += "?? (" + Hex(address) + ")\n";
      continue;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const std::string function = info.dli_sname ? Demangled(info.dli_sname) : "??";
    // Taking off the load address makes the offset the same in every run: return address 0x401235
    // in a module loaded at 0x400000 gives +0x1234.
    text += function + " (" + FileName(info.dli_fname) + "+" + Hex(address - base) + ")\n";
  }
  return text;
}

}  // namespace qf
