#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class UIScreen;

/// Takes the input from all below its node while the screen around it animates.
class UIScreenBlocker final : public Component {
 public:
  void SetActive(bool blocking);

 private:
  void OnCreated() override;
};

/// Keeps the canvas and the graphics on its node just above the screen around it, and below the next one.
class UIScreenAutoOrder final : public Component {
 public:
  void Describe(Fields& f) override { f("m_order", m_order); }

  void UpdateSortingOrder(const UIScreen& screen);

 private:
  void OnStart() override;

  /// From 1 to 9.
  int m_order = 1;
};

/// Makes the button on its node hide the screen around it.
class UIScreenCloseButton final : public Component {
  void OnCreated() override;
};

}  // namespace qf::game
