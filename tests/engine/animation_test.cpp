/*
 * Runs animators, skeletons and colliders inside a TestApp on small XML scenes and checks what
 * they leave on their nodes. A test spawns a node, fetches its component, moves time on, then
 * reads transforms or a string that callbacks append to. That string holds order as well as
 * content, so one comparison catches missing, extra and misplaced calls.
 */
#include <gmock/gmock.h>

#include "engine/motion/animator.h"
#include "engine/motion/collider.h"
#include "engine/motion/skeleton_visual.h"
#include "engine/render/image.h"
#include "support/test_app.h"

namespace qf {
namespace {

class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() {
    for (const char* event : {"Up", "Down", "Tick"}) {
      t.lifetime += animator.OnEvent(event, [this, event] { calls += std::string(event) + " "; });
    }
    t.lifetime += animator.OnStateExit("Jump", [this] { calls += "left "; });
  }

  // Initialisation follows this order: t spawns frog, and animator is fetched from frog.
  TestApp t;
  Node& frog = t.Spawn(R"(<node position="5 0"><Animator>
      <state name="Idle"/>
      <state name="Jump" from="Idle" next="Pant">
        <track property="offset" ease="Linear" keys="0: 0; 0.1: 0 100; 0.2: 0"/>
        <event at="0.2" name="Down"/><event at="0.05" name="Up"/>
      </state>
      <state name="Pant" trigger="Tire" loop="true" length="0.05" restore="true">
        <track property="scale" keys="0: 2"/><event at="0.01" name="Tick"/>
      </state>
    </Animator></node>)");
  Animator& animator = *frog.Get<Animator>();
  std::string calls;
};

TEST_F(AnimatorTest, ALongFrameSkipsNoEventAndNoState) {
  animator.SetTrigger("Jump");
  EXPECT_FLOAT_EQ(animator.stateLength(), 0.2f);
  t.clock.Advance(0.32);
  t.app.Step();
  // Jump takes 0.2 s of the 0.32 s and Pant gets 0.12 s, so its 0.05 s loop ticks at 0.01, 0.06
  // and 0.11. Up comes before Down because events fire by time, not by their order in the scene.
  EXPECT_EQ(calls, "Up Down left Tick Tick Tick ");
  EXPECT_EQ(frog.position(), (Vec2{5, 0}));

  // Jump can start only from Idle, so this trigger leaves Pant running.
  animator.SetTrigger("Jump");
  EXPECT_EQ(animator.stateName(), "Pant");
  animator.Play("Idle");
  EXPECT_EQ(frog.scale().x, 1);
}

TEST_F(AnimatorTest, DisablingPausesAndSwitchingOffStartsOver) {
  animator.SetTrigger("Jump");
  animator.SetSpeed(0.5f);
  t.StepFrames(3);
  animator.SetEnabled(false);
  t.StepSeconds(1);
  animator.SetEnabled(true);
  // Three frames of 1/60 s at half speed make 0.025 s, a quarter of the 0.1 s rise to 100. The
  // disabled second adds nothing.
  EXPECT_NEAR(frog.position().y, 25, 0.01);

  frog.SetActive(false);
  EXPECT_EQ(calls, "left ");
  EXPECT_NEAR(frog.position().y, 0, 0.01);
  // A trigger set on an inactive node is kept, and taken on activation without a frame in between.
  animator.SetTrigger("Tire");
  frog.SetActive(true);
  EXPECT_EQ(animator.stateName(), "Pant");
}

TEST_F(AnimatorTest, AnEventMayChangeTheState) {
  // The fixture subscribed first, so "Up" is recorded before this handler leaves Jump; Down must
  // then stay silent.
  t.lifetime += animator.OnEvent("Up", [this] { animator.Play("Idle"); });
  animator.SetTrigger("Jump");
  t.StepSeconds(1);
  EXPECT_EQ(calls, "Up left ");
}

TEST(SkeletonVisual, WearsSkinsAndReturnsToItsPoseBetweenClips) {
  TestApp t;
  t.MountContent();
  Node& figure = t.Spawn(R"(<node>
      <SkeletonVisual root="#rig" skin="standard" animation="wave">
        <skins name="standard"><part target="#hat" sprite=""/></skins>
        <skins name="royal"><part target="#hat" sprite="ui/icons/icon_crown"/></skins>
        <clip name="wave"><track target="#arm" property="rotation" keys="0: 40; 1: 80"/></clip>
        <clip name="rest"/>
      </SkeletonVisual>
      <node id="rig"><image id="hat"/><node id="arm" position="10 0" rotation="5"/></node>
    </node>)");
  auto& skeleton = *figure.Get<SkeletonVisual>();
  EXPECT_FALSE(figure.Find("hat")->isActive());
  EXPECT_TRUE(skeleton.SetSkin("royal"));
  EXPECT_TRUE(figure.Find("hat")->isActive() && figure.Find("hat")->Get<Image>()->sprite());

  t.StepSeconds(1.5);
  EXPECT_FALSE(skeleton.SetAnimation("dance", true));
  // The clip loops: 1.5 s is halfway through the second pass, 40 + 0.5 * 40 = 60. The refused
  // "dance" does not disturb it.
  EXPECT_NEAR(figure.Find("arm")->rotation(), 60, 0.1);
  EXPECT_TRUE(skeleton.SetAnimation("rest", true));
  EXPECT_EQ(figure.Find("arm")->rotation(), 5);
  skeleton.SetFlipX(true);
  // The repeated call shows that the flip is set, not toggled.
  skeleton.SetFlipX(true);
  EXPECT_EQ(figure.Find("arm")->worldPosition().x, -10);
}

TEST(Collider, ReportsEachContactOnceAndInOrderHoweverFast) {
  TestApp t;
  Node& range = t.Spawn(R"(<node>
      <collider id="far" size="2 50" position="200 0"/>
      <collider id="near" size="2 50" position="100 0"/>
      <collider id="high" size="2 50" position="150 60"/>
      <collider id="stone" size="10"/>
    </node>)");
  Node& stone = *range.Find("stone");
  std::string hits;
  t.lifetime += stone.Get<Collider>()->entered().Subscribe([&](Collider& hit) { hits += hit.node().name() + " "; });
  t.StepFrames(2);
  // One jump carries the stone past near and onto far, so contacts must come from the path
  // travelled, sorted along it: far is declared first but reported last.
  stone.SetPosition({200, 0});
  t.StepFrames(10);
  EXPECT_EQ(hits, "near far ");

  // A move made while inactive is no path; otherwise near would be hit again on the way back.
  stone.SetActive(false);
  stone.SetPosition({0, 0});
  stone.SetActive(true);
  t.StepFrames(10);
  EXPECT_EQ(hits, "near far ");
}

}  // namespace
}  // namespace qf
