#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/fields.h"

namespace qf::cranwork {
class IPlotPointData;
class IStaticDataManager;
}  // namespace qf::cranwork

// A game-data file is one object. Each member is named after a kind of record, and lists records of that kind.
namespace qf::game {

using AddStoryData = std::function<void(std::shared_ptr<cranwork::IPlotPointData>)>;

/// Hands the file's records on, kind by kind in a fixed order; a member that names no kind is ignored. Story records
/// are dropped when nobody takes them. Throws `JsonError`, and the kinds already added then stay.
void LoadGameDataJson(std::string_view text, const RecordRegistry& types, cranwork::IStaticDataManager& staticData,
                      const AddStoryData& addStoryData = nullptr);

/// The member under which a record is listed; none for a record that is not game data.
[[nodiscard]] std::optional<std::string_view> GameDataKindOf(const Record& record);

/// Whether a record could stand under that member: a card is also an "ICurrencyData".
[[nodiscard]] bool IsOfGameDataKind(const Record& record, std::string_view kind);

}  // namespace qf::game
