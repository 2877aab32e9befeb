#pragma once

#include "engine/motion/clip.h"
#include "engine/render/graphic.h"
#include "engine/scene/component.h"

namespace qf {

/// A cut-out figure. Its bones are the nodes below it, in their set-up pose; a skin says which sprite each shows,
/// and a clip moves them. The node's own size is the figure's.
///
///     <SkeletonVisual root="#rig" skin="standard" animation="neutral">
///       <skins name="standard"><part target="#hat" sprite=""/></skins>
///       <skins name="diver"><part target="#hat" sprite="characters/tobin/helmet"/></skins>
///       <clip name="neutral"><track target="#head" property="rotation" keys="0: -2; 1: 2; 2: -2"/></clip>
///     </SkeletonVisual>
class SkeletonVisual : public Component {
 public:
  struct Skin {
    struct Part {
      Handle<SpriteGraphic> target;
      /// None switches the part off.
      SpriteRef sprite;

      void Describe(Fields& f);
    };

    std::string name;
    std::vector<Part> parts;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override;

  [[nodiscard]] const Skin* FindSkin(std::string_view name) const;
  [[nodiscard]] const Clip* FindAnimation(std::string_view name) const;

  // These two change nothing, and answer false, for a name that the figure lacks.
  bool SetSkin(std::string_view name);
  /// Starts from the set-up pose and shows its first pose at once.
  bool SetAnimation(std::string_view name, bool loop);

  [[nodiscard]] const std::string& skin() const { return m_skin; }
  [[nodiscard]] const std::string& animation() const { return m_animation; }

  /// Mirrors the bones, leaving the node's own scale to its owner.
  void SetFlipX(bool flip);
  [[nodiscard]] bool flipX() const { return m_root && m_root->scale().x < 0; }

 private:
  void OnCreated() override;
  void OnFrame() override;

  Handle<Node> m_root;
  std::vector<Skin> m_skins;
  std::vector<Clip> m_clips;
  std::string m_skin;
  std::string m_animation;
  ClipPlayer m_player;
};

}  // namespace qf
