#pragma once

#include <string>

#include "cranwork/progression/stage.h"

namespace qf::game {

/// The game's stage record.
struct OrvikStageData final : cranwork::StageData {
  /// The store that is open during the stage.
  std::string _storeId;
  /// The name of the stage's memento picture.
  std::string _mementoResource;

  void Describe(Fields& f) override {
    StageData::Describe(f);
    f("_storeId", _storeId);
    f("_mementoResource", _mementoResource);
  }
};

}  // namespace qf::game
