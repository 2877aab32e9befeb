#pragma once

#include <memory>
#include <string>

#include "cranwork/runtime/main.h"
#include "engine/scene/component.h"

namespace qf::cranwork {

/// The framework in a scene: it starts before its first frame and ends with its node, which must also carry a
/// `VessaEventListener`.
class MainComponent : public Component, public Main {
 public:
  void Describe(Fields& f) override;

 protected:
  [[nodiscard]] virtual std::unique_ptr<Context> CreateContext(ContextEnvironment environment);

  void OnStart() override;
  void OnDestroyed() override { Stop(); }

  /// The save folder's name inside the save root.
  std::string _saveFolder;
  /// Shared with whatever is torn down later and still refers to its services.
  std::shared_ptr<Context> _ownedContext;
};

}  // namespace qf::cranwork
