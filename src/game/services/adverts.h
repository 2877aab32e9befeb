#pragma once

namespace qf::game {

/// The rewarded adverts, as the features below them see them. Where it is not bound, nothing offers an advert.
class IAdvertiseManager {
 public:
  virtual ~IAdvertiseManager() = default;
  [[nodiscard]] virtual bool IsAdReady() const = 0;
};

}  // namespace qf::game
