/*
 * Spawns small node trees and checks what decides the order of drawing: switching sorting layers
 * and back, depth taken from height, and the pixelation that changes pictures.
 */
#include "game/world/render_layers.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "game/world/module.h"
#include "support/test_app.h"

namespace qf::game {
namespace {

struct RenderLayers : testing::Test, TestApp {
  // The world's components must be registered before Spawn can build them from markup.
  RenderLayers() { AddWorldComponents(app.componentTypes()); }
};

TEST_F(RenderLayers, EachRevertUndoesOneSwitch) {
  // One node starts on a layer of its own and the other is inactive; the switch has to reach both.
  Node& root = Spawn(R"(<node><sprite id="a" layer="Foreground"><SwitchComponentLayer/></sprite>
                              <sprite id="b" active="false"><SwitchComponentLayer/></sprite></node>)");
  const auto layers = [&] {
    return root.Find("a")->Get<Sorted>()->sortingLayer() + " " + root.Find("b")->Get<Sorted>()->sortingLayer();
  };
  SwitchLayerInChildren(root, "Overlay");
  SwitchLayerInChildren(root, kHeroMomentLayer);
  EXPECT_EQ(layers(), "HeroMoment HeroMoment");
  // Switches pile up and come off one at a time. The third revert has nothing left to undo and
  // changes nothing.
  for (const char* expected : {"Overlay Overlay", "Foreground Default", "Foreground Default"}) {
    RevertLayerInChildren(root);
    EXPECT_EQ(layers(), expected);
  }
}

TEST_F(RenderLayers, DepthFollowsHeight) {
  Node& root = Spawn(R"(<node z="7"><node id="a" position="0 3"><OrderInZPositionData m_offset="0.5"/></node></node>)");
  // (3 + 0.5) / 100 = 0.035. The parent's depth of 7 does not count.
  EXPECT_NEAR(root.Find("a")->worldZ(), 0.035f, 1e-5f);
}

TEST_F(RenderLayers, ThePixelationSwapsItsPicturesAtTheCoarsest) {
  Node& root = Spawn(R"(<node><camera><CameraRenderController m_target="#view" a="#a" b="#b" min="0"/></camera>
                              <sprite id="a"/><sprite id="b"/><canvas><image id="view"/></canvas></node>)");
  const auto width = [&] { return root.Find("view")->Get<Image>()->sprite()->size().x; };
  StepSeconds(1.9);
  EXPECT_EQ(width(), app.renderer().screenSize().x);
  // The swap has to fall where the picture is coarsest, under 30 pixels wide, which hides it.
  // Later the first picture comes back the same way.
  ASSERT_TRUE(StepUntil([&] { return root.Find("b")->isActive(); }, 1.2));
  EXPECT_FALSE(root.Find("a")->isActive());
  EXPECT_LT(width(), 30);
  EXPECT_TRUE(StepUntil([&] { return root.Find("a")->isActive(); }, 4.2));
}

}  // namespace
}  // namespace qf::game
