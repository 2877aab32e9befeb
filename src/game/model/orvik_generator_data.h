#pragma once

#include <string>

#include "base/text.h"
#include "cranwork/economy/generator.h"

namespace qf::game {

/// The game's generator record.
struct OrvikGeneratorData final : cranwork::GeneratorData {
  /// The category of the generators that stand in plain city blocks.
  static constexpr const char* kNoCategory = "None";

  /// The name of its template, its panel and its sprites.
  std::string _resource;
  std::string _category;

  /// Which city blocks it stands in.
  [[nodiscard]] std::string category() const { return IsBlank(_category) ? kNoCategory : _category; }

  void Describe(Fields& f) override {
    GeneratorData::Describe(f);
    f("_resource", _resource);
    f("_category", _category);
  }
};

}  // namespace qf::game
