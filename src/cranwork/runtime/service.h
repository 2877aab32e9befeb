#pragma once

namespace qf::cranwork {

/// Something that the context loads once every service is bound, and cleans up before any is destroyed.
class IService {
 public:
  IService() = default;
  IService(const IService&) = delete;
  IService& operator=(const IService&) = delete;
  virtual ~IService() = default;

  /// May resolve and subscribe, but not send: the event types are registered afterwards.
  virtual void Load() {}
  virtual void Cleanup() {}
};

}  // namespace qf::cranwork
