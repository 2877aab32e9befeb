/*
 * Drives scenes through loading, pausing, switching and destruction, and records each callback as
 * a line in a shared diary. Components and injected classes write to the same diary, so one list
 * shows their order relative to each other. Taken empties it between steps, which lets each check
 * name just the new lines. The other tests cover kept nodes, failing bindings, self-destruction,
 * anchored rectangles and the resolving of bindings.
 */
#include <gmock/gmock.h>

#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A plain struct that serves twice: as the log bound into the container, and as a signal type in
// the test of self-destruction.
struct Diary {
  std::vector<std::string> lines;
};

struct Witness : Component {
  void Note(const std::string& what) const { diary->lines.push_back(node().name() + " " + what); }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
  void OnPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
  void OnQuit() override { Note("quit"); }

  Injected<Diary> diary{this};
};

// Has no node. The Town scene binds it, so it lives and is disposed with that scene.
struct Clerk : Injectable, IInitializable, ITickable, IDisposable {
  using Injectable::Injectable;
  void Initialize() override { diary->lines.emplace_back("initialize"); }
  void Tick() override { diary->lines.emplace_back("tick"); }
  void Dispose() override { diary->lines.emplace_back("dispose"); }

  Injected<Diary> diary{this};
};

class SceneTest : public testing::Test {
 protected:
  SceneTest() {
    t.app.container().BindInstance(diary);
    t.app.componentTypes().Add<Witness>();
    t.AddAssets({{"templates/town.template", R"(<witness id="a"><witness id="b" active="false"/></witness>)"},
                 {"templates/empty.template", "<node/>"}});
    scenes.Define("Town", "town", [](Container& container) { container.Bind<Clerk>(); });
    scenes.Define("Empty", "empty");
  }

  std::vector<std::string> Taken() { return std::exchange(diary.lines, {}); }

  // Declared before the application, so it is destroyed after it: components may still write their
  // last lines while the application goes down.
  Diary diary;
  TestApp t;
  Scenes& scenes = t.app.scenes();
};

TEST_F(SceneTest, CallsEverythingInOrderThroughAScenesLife) {
  const auto load = scenes.LoadAsync("Town", [&](Container&) { diary.lines.emplace_back("extra"); });
  t.StepFrames();
  // The load takes two frames; after the first it is held at 0.9, before any scene code has run.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  t.StepFrames();
  EXPECT_TRUE(load->isDone());
  EXPECT_THAT(Taken(),
              ElementsAre("extra", "a created", "a enabled", "initialize", "a start", "tick", "a frame", "a late"));

  // A node that is inactive from the start is not created until it is first activated. Switched
  // off again in the same frame, it gets no start and no frame.
  t.scene().Find("b")->SetActive(true);
  t.scene().Find("b")->SetActive(false);
  t.app.SetPaused(true);
  t.app.Quit();
  // Pause and quit reach just the active node.
  EXPECT_THAT(Taken(), ElementsAre("b created", "b enabled", "b disabled", "a paused", "a quit"));

  scenes.Load("Empty");
  t.StepFrames();
  // Injected classes are disposed of while the nodes still exist. The inactive b is destroyed
  // without being disabled once more.
  EXPECT_THAT(Taken(), ElementsAre("dispose", "a disabled", "a destroyed", "b destroyed"));
}

TEST_F(SceneTest, AKeptNodeSurvivesAndSeesTheNewScenesBindings) {
  scenes.Load("Town");
  t.StepFrames();
  const Handle<Witness> kept = scenes.Find<Witness>();
  // Resolved on behalf of the kept component, so its answer changes with the scene that is loaded.
  const Injected<Clerk> clerk(kept.get());
  const Handle<Node> other = t.scene().AddChild("other");
  kept->node().KeepAcrossScenes();
  EXPECT_TRUE(clerk);

  scenes.Load("Empty");
  t.StepFrames();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(other);
  // The component survives, but the Clerk went with its scene. Using it throws a named error
  // rather than reaching a dead object.
  EXPECT_THAT([&] { (void)*clerk; }, testing::ThrowsMessage<Error>(testing::StrEq("Clerk is not bound")));
}

TEST_F(SceneTest, FailingBindingsLeaveAnEmptySceneAndSayWhy) {
  LogCapture log;
  const auto load = scenes.Load("Town", [](Container&) { throw Error("no data"); });
  t.StepFrames();
  EXPECT_EQ(load->error(), "no data");
  EXPECT_THAT(log.errors, ElementsAre(HasSubstr("no data")));
  EXPECT_TRUE(t.scene().children().empty());
}

TEST_F(SceneTest, ANodeThatDestroysItselfTakesAllItsWorkAlong) {
  struct Doomed : Component {
    void OnFrame() override {
      // Would write to the node after its end. It is handed to a tween, a routine, a request and a
      // subscription, each of which has to be dropped with the node.
      const auto touch = [this] { node().SetName("too late"); };
      TweenScale(node(), 2, 0.1f).OnComplete(touch);
      StartRoutine(After(NextFrame(), touch));
      app().http().Send({.url = "http://127.0.0.1:1/"}, lifetime(), [touch](const HttpCall&) { touch(); });
      lifetime() += app().signalBus().Subscribe<Diary>(touch);
      // The node stays usable until this callback is over: the next line still asks it for its
      // parent, which is then destroyed as well.
      node().Destroy();
      node().parent()->Destroy();
      throw Error("and it throws");
    }
  };
  LogCapture log;
  const Handle<Doomed> doomed = t.scene().AddChild("parent").AddChild("doomed").Add<Doomed>();
  t.StepFrames();
  EXPECT_FALSE(doomed);
  t.app.signalBus().Fire<Diary>();
  // Long enough for the tween of 0.1 seconds and the routine's next frame to have come due.
  t.StepSeconds(0.5);
  EXPECT_THAT(log.errors, ElementsAre("Error: and it throws"));
  EXPECT_FALSE(t.app.http().busy());
}

TEST_F(SceneTest, RectanglesFollowTheirAnchorsAndParents) {
  Node& panel = t.Spawn(R"(<node size="400 200" position="1000 0" scale="2">
                             <node id="bar" anchor="fill-top" height="50" inset="10 0 30 0" position="0 -5"/>
                           </node>)");
  Node& bar = *panel.Find("bar");
  // The insets take 10 and 30 from the width of 400, leaving local x from -190 to 170. Doubled and
  // moved by 1000 that is 620 to 1340. The top edge at 100, lowered by 5 and 50 high, gives 45 to
  // 95, doubled 90 to 190.
  EXPECT_EQ(bar.worldRect(), (Rect{{620, 90}, {1340, 190}}));
  panel.SetSize({600, 200});
  // 600 less the insets of 40; the height is the bar's own and stays.
  EXPECT_EQ(bar.size(), (Vec2{560, 50}));

  const Rect before = bar.worldRect();
  // The new parent has neither the offset nor the scale of 2, so the node's own values must change
  // to keep its place.
  bar.SetParentInPlace(t.scene());
  EXPECT_EQ(bar.worldRect(), before);
}

TEST_F(SceneTest, ContainersResolveByInterfaceAndIdAndLaterBindingsWin) {
  // A child of the application's container, from which the Clerk gets the diary that has no id.
  Container scene(t.app, &t.app.container());
  Diary other;
  scene.BindInstance(other, "other");
  scene.Bind<Clerk>();
  scene.Bind<Clerk>().As<ITickable>();
  scene.CreateNonLazy();
  scene.Initialize();

  // The second binding replaces the first instead of adding another Clerk, so both names lead to
  // one object and "initialize" is noted once.
  EXPECT_EQ(&scene.Resolve<ITickable>(), &scene.Resolve<Clerk>());
  EXPECT_EQ(&scene.Resolve<Diary>("other"), &other);
  // An id has to match: the diary without an id does not stand in for a missing one.
  EXPECT_EQ(scene.TryResolve<Diary>("third"), nullptr);
  EXPECT_THAT(Taken(), ElementsAre("initialize"));
}

}  // namespace
}  // namespace qf
