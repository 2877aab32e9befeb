#pragma once

#include <memory>
#include <vector>

#include "cranwork/story/sequence_data.h"
#include "engine/scene/component.h"

namespace qf::cranwork {

/// Shows one actor record of a frame, and may be used again for another.
class IPlotPointActor : public Component {
 public:
  /// The last one set; it stays after `Clear`.
  [[nodiscard]] virtual const IPlotPointActorData* data() const = 0;
  /// Throws for a record of another kind.
  virtual void Set(const std::shared_ptr<const IPlotPointActorData>& data) = 0;
  /// Hides it.
  virtual void Clear() = 0;
  /// Asked only with a record of the same class as its own.
  [[nodiscard]] virtual bool ShouldReuse(const IPlotPointActorData& data) const = 0;
};

/// The actors that are off stage. It does not own them.
class PlotPointActorPool {
 public:
  void AddActor(IPlotPointActor& actor) { _pool.emplace_back(&actor); }
  /// Takes the first that last showed a record of exactly this class and agrees to show this one.
  [[nodiscard]] IPlotPointActor* GetActor(const IPlotPointActorData& data);
  void Clear() { _pool.clear(); }

 private:
  std::vector<Handle<IPlotPointActor>> _pool;
};

}  // namespace qf::cranwork
