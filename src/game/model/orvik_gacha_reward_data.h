#pragma once

#include <string>

#include "cranwork/progression/reward_kinds.h"

namespace qf::game {

/// A trunk.
struct OrvikGachaRewardData final : cranwork::GachaRewardData {
  /// The name of its art.
  std::string _resource;

  void Describe(Fields& f) override {
    GachaRewardData::Describe(f);
    f("_resource", _resource);
  }
};

}  // namespace qf::game
