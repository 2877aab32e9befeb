#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/type_name.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

/// A record of the story. It belongs to no single content.
class IPlotPointData : public virtual IStaticData {};

/// Holds the story's records, which are found by kind and id.
class PlotPointDataProvider {
 public:
  /// It hides an earlier record of the same kind and id.
  void AddData(std::shared_ptr<IPlotPointData> record) { _records.push_back(std::move(record)); }

  /// Throws `PlotPointDataNotFoundException`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetData(std::string_view id) const {
    for (auto record = _records.rbegin(); record != _records.rend(); ++record) {
      if ((*record)->id() != id) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(*record)) return typed;
    }
    throw PlotPointDataNotFoundException(Format("{0} with ID {1} could not be found", TypeName<T>(), id));
  }

 private:
  std::vector<std::shared_ptr<IPlotPointData>> _records;
};

}  // namespace qf::cranwork
