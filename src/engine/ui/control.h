#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace qf {

class Image;
class SpriteGraphic;

/// What buttons, toggles, sliders, dropdowns and text fields share.
class Control : public Component, public IPointerHandler {
 public:
  void Describe(Fields& f) override;

  /// Its own flag. While that is off its pictures are grey, unless `greyOut` is authored false.
  [[nodiscard]] bool interactable() const { return m_interactable; }
  void SetInteractable(bool interactable);
  /// Its own flag, and those of the canvas groups above it.
  [[nodiscard]] bool IsInteractable() const override;

  /// Its background: the authored `image`, or else the one on its node.
  [[nodiscard]] Image* image() const;

 protected:
  void OnEnabled() override;
  void PlaySound() const;

 private:
  void UpdateGrey();

  bool m_interactable = true;
  bool m_greyOut = true;
  /// The audio event of a tap.
  std::string m_sound = "Play_ui_tap";
  Handle<Image> m_image;
  std::vector<Handle<SpriteGraphic>> m_greyed;
};

}  // namespace qf
