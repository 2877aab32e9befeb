#include "cranwork/story/plot_point_controller.h"

#include <gmock/gmock.h>

#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/records.h"
#include "cranwork/story/story_events.h"
#include "cranwork/testing/dummy_services.h"
#include "engine/render/canvas.h"
#include "support/test_app.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

class FrameworkPlayer : public testing::Test {
 protected:
  FrameworkPlayer() {
    AddStoryEvents(pools);
    test.app.componentTypes()
        .Add<PlotPointController, PlotPointImageActor, PlotPointTextActor, PlotPointSpeechBubbleActor>();
    test.MountContent();
    test.AddAssets({
        {"templates/picture.template", R"(<image><PlotPointImageActor _image="#self"/></image>)"},
        {"templates/words.template", R"(<text><PlotPointTextActor _text="#self"/></text>)"},
        {"templates/bubble.template", R"(<node><PlotPointSpeechBubbleActor _text="#line" _tail="#tail" _body="#body"/>
           <node id="tail"/><node id="body" position="30 0"><text id="line"/></node></node>)"},
    });
    player = test.Spawn(R"(<canvas order="5">
        <PlotPointController _panContainer="#pan" _sceneryRoot="#scenery" _actorRoot="#actors" _continueButton="#go"
                             _imageActor="picture" _textActor="words" _speechBubbleActor="bubble"/>
        <node id="pan"><node id="scenery"/><node id="actors"/></node><button id="go" style="clear"/></canvas>)")
                 .Get<PlotPointController>();
    player->Initialize(listener, provider, events);
  }

  PlotPointFrameData& AddFrame(const std::vector<std::shared_ptr<IPlotPointActionData>>& actions = {}) {
    const auto frame = std::make_shared<PlotPointFrameData>();
    frame->_id = sequence->_frameIds.emplace_back(ToText(sequence->_frameIds.size()));
    for (const auto& action : actions) {
      action->_id = frame->_actionIds.emplace_back(Format("{0}.{1}", frame->_id, frame->_actionIds.size()));
      provider.AddData(action);
    }
    provider.AddData(frame);
    return *frame;
  }

  static std::shared_ptr<PanPlotPointActionData> PanRight() {
    auto pan = std::make_shared<PanPlotPointActionData>();
    pan->_seconds = 1;
    pan->_endPosition = {120, 0};
    return pan;
  }

  std::vector<std::string> ActorNames() {
    std::vector<std::string> names;
    for (const Node* actor : player->node().Find("actors")->children()) names.push_back(actor->name());
    return names;
  }

  EventPools pools;
  EventManager events{pools};
  DummyVessaEventListener listener;
  PlotPointDataProvider provider{events};
  TestApp test;
  PlotPointController* player = nullptr;
  std::shared_ptr<PlotPointSequenceData> sequence = std::make_shared<PlotPointSequenceData>();
};

TEST_F(FrameworkPlayer, AClickSkipsWhatRunsAndPausingUndoesIt) {
  AddFrame({PanRight()});
  AddFrame({PanRight(), std::make_shared<NextFramePlotPointActionData>()});
  AddFrame();
  int ended = 0;
  const Subscription listening = events.Subscribe<PlotPointSequenceEndedEvent>([&] { ++ended; });
  player->SetSequence(sequence, 0);
  EXPECT_THROW(player->SetFrameIndex(3), Error);

  player->Play();
  for (int frame = 0; frame < 30; ++frame) listener.SendUpdate();
  EXPECT_NEAR(player->panPosition().x, 60, 0.01);
  player->Pause();
  EXPECT_EQ(player->panPosition().x, 0);

  player->Play();
  player->HandleContinueButtonClick();
  EXPECT_EQ(player->panPosition().x, 120);
  std::vector<int> frames{player->currentFrameIndex()};
  for (int click = 0; click < 4; ++click) {
    player->HandleContinueButtonClick();
    frames.push_back(player->currentFrameIndex());
  }
  EXPECT_THAT(frames, ElementsAre(0, 1, 2, 2, 2));
  EXPECT_EQ(ended, 2);
}

TEST_F(FrameworkPlayer, ActorsAreSortedNamedAndUsedAgain) {
  const auto words = std::make_shared<PlotPointTextActorData>();
  words->_text = std::string(31, 'a') + " and so on";
  words->_layer = PlotPointLayer::Foreground;
  words->_layerOffset = 3;
  const auto bubble = std::make_shared<PlotPointSpeechBubbleActorData>();
  bubble->_flip = true;
  const auto inBold = std::make_shared<PlotPointTextActorData>();
  inBold->_font = Font::Bold;
  PlotPointFrameData& first = AddFrame();
  first._speechBubbleActorData = {bubble};
  first._textActorData = {words};
  first._imageActorData = {std::make_shared<PlotPointImageActorData>()};
  PlotPointFrameData& second = AddFrame();
  second._textActorData = {inBold};
  second._speechBubbleActorData = {std::make_shared<PlotPointSpeechBubbleActorData>()};

  player->SetSequence(sequence, 0);
  EXPECT_THAT(ActorNames(),
              ElementsAre("PlotPointImageActor (Unset)", "PlotPointTextActor (" + std::string(31, 'a') + "...)",
                          "PlotPointSpeechBubbleActor (Text)"));
  const auto& text = *player->node().FindInChildren<PlotPointTextActor>();
  EXPECT_EQ(text.node().Get<Canvas>()->sortingOrder(), 28);
  EXPECT_EQ(text.GetLayerText(), "Foreground + 3");
  EXPECT_EQ(player->node().Find("body")->position().x, -30);

  player->SetFrameIndex(1);
  EXPECT_THAT(ActorNames(), ElementsAre("PlotPointImageActor (RELEASED)", "PlotPointTextActor (RELEASED)",
                                        "PlotPointSpeechBubbleActor (Text)", "PlotPointTextActor (Text)"));
  EXPECT_EQ(player->node().Find("body")->position().x, 30);
}

}  // namespace
}  // namespace qf::cranwork
