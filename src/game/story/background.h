#pragma once

#include "engine/scene/component.h"

namespace qf::game {

/// Where a figure stands. Its node's name is its key.
class OrvikPlotPointBackgroundPoint final : public Component {};

/// What the view may be centred on. Its node's name is its key.
class OrvikPlotPointBackgroundPan final : public Component {
 public:
  void Describe(Fields& f) override { f("m_finalPosition", m_finalPosition); }

 private:
  void OnFrame() override {
    if (m_finalPosition) node().SetWorldPosition(m_finalPosition->worldPosition());
  }

  /// A node to follow, if any.
  Handle<Node> m_finalPosition;
};

/// On the root of a scene's background, which needs at least the pan point "Center".
class OrvikPlotPointBackground final : public Component {
 public:
  [[nodiscard]] Node* GetPoint(std::string_view key) const { return Find<OrvikPlotPointBackgroundPoint>(key); }
  [[nodiscard]] Node* GetPan(std::string_view key) const { return Find<OrvikPlotPointBackgroundPan>(key); }

 private:
  template <class Marker>
  [[nodiscard]] Node* Find(std::string_view key) const {
    for (const Marker* marker : node().FindAllInChildren<Marker>(Search::All)) {
      if (marker->node().name() == key) return &marker->node();
    }
    return nullptr;
  }
};

}  // namespace qf::game
