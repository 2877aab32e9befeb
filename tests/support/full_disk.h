#pragma once

#include <sys/resource.h>

#include <csignal>

namespace qf {

/// While it lives, no file of the process can grow, as on a full disk; a write fails as too large. It holds for the
/// whole process, the stand-in server's files too.
class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &m_limit);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, m_limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &m_limit);
    std::signal(SIGXFSZ, m_signal);
  }

 private:
  rlimit m_limit{};
  void (*m_signal)(int) = nullptr;
};

}  // namespace qf
