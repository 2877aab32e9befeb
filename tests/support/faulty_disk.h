#pragma once

#include <cerrno>

#include "cranwork/runtime/save_folder.h"

namespace qf {

/// How a `FaultyDisk` fails.
enum class Fault {
  /// One operation fails, a write half done, and the program goes on.
  Failure,
  /// From that operation on, nothing more reaches the disk: the process has died.
  Kill,
};

struct FaultPlan {
  Fault fault = Fault::Failure;
  /// How many operations succeed first; negative for no fault.
  int countdown = -1;
  bool struck = false;
};

/// A save disk that fails as its plan says. The plan is shared, so that every disk a test's factory makes counts down
/// together, as one process's disk would.
class FaultyDisk final : public cranwork::SaveDisk {
 public:
  explicit FaultyDisk(FaultPlan& plan) : SaveDisk(Flush::No), m_plan(plan) {}

  void Write(const Path& file, std::string_view bytes) override {
    if (m_plan.countdown == 0) SaveDisk::Write(file, bytes.substr(0, bytes.size() / 2));
    Step(file);
    SaveDisk::Write(file, bytes);
  }
  void Remove(const Path& file) override {
    Step(file);
    SaveDisk::Remove(file);
  }
  void Move(const Path& file, const Path& target) override {
    Step(file);
    SaveDisk::Move(file, target);
  }
  void SyncFolder(const Path& folder) override { Step(folder); }

 private:
  void Step(const Path& path) {
    const bool dead = m_plan.struck && m_plan.fault == Fault::Kill;
    if (m_plan.countdown-- != 0 && !dead) return;
    m_plan.struck = true;
    throw FileError("change", path, ENOSPC);
  }

  FaultPlan& m_plan;
};

}  // namespace qf
