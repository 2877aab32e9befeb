/*
 * Plays sequences of story frames in a small test app and checks what ends up on screen, then
 * checks the editing functions of the records without any app. The fixture spawns a player from
 * templates, and AddFrame puts numbered frames into a provider, where the player finds them
 * through the ids in the sequence. Frames sent by hand through the listener move running actions,
 * and clicks are made by calling the player's handler. Frames must be filled in before they are
 * shown.
 */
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
  // The component types and templates have to be known before Spawn, whose markup names them, and
  // Initialize comes last because it needs the spawned player.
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
    // The size is read before the new entry is added, so ids count from "0" and match the frame's
    // index.
    frame->_id = sequence->_frameIds.emplace_back(ToText(sequence->_frameIds.size()));
    for (const auto& action : actions) {
      // Numbers actions within their frame, so the second action of frame 1 becomes "1.1". The id
      // is written into the action itself, so an action object should be handed to one frame only.
      action->_id = frame->_actionIds.emplace_back(Format("{0}.{1}", frame->_id, frame->_actionIds.size()));
      provider.AddData(action);
    }
    provider.AddData(frame);
    // The provider shares this object, so a test can go on filling the frame in after it was
    // added.
    return *frame;
  }

  // A fresh object for each call, because AddFrame writes the id into it.
  static std::shared_ptr<PanPlotPointActionData> PanRight() {
    auto pan = std::make_shared<PanPlotPointActionData>();
    pan->_seconds = 1;
    pan->_endPosition = {120, 0};
    return pan;
  }

  // Lists children in node order and includes released actors, which stay under the same parent.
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
  // Three frames allow the indices 0 to 2.
  EXPECT_THROW(player->SetFrameIndex(3), Error);

  player->Play();
  for (int frame = 0; frame < 30; ++frame) listener.SendUpdate();
  // Thirty updates of a sixtieth make half of the one-second pan: 120 / 2 = 60.
  EXPECT_NEAR(player->panPosition().x, 60, 0.01);
  player->Pause();
  // Pausing takes the frame back to its beginning instead of holding it halfway.
  EXPECT_EQ(player->panPosition().x, 0);

  player->Play();
  // With the pan running, a click only finishes it: the position jumps to 120 and the frame stays
  // 0.
  player->HandleContinueButtonClick();
  EXPECT_EQ(player->panPosition().x, 120);
  std::vector<int> frames{player->currentFrameIndex()};
  for (int click = 0; click < 4; ++click) {
    player->HandleContinueButtonClick();
    frames.push_back(player->currentFrameIndex());
  }
  // The first click leaves the finished frame 0. The second skips the pan of frame 1, whose next
  // action then moves on to 2 by itself. The last two find no further frame and keep the index.
  EXPECT_THAT(frames, ElementsAre(0, 1, 2, 2, 2));
  // Each of the two clicks on the last frame ends the sequence anew.
  EXPECT_EQ(ended, 2);
}

TEST_F(FrameworkPlayer, ActorsAreSortedNamedAndUsedAgain) {
  const auto words = std::make_shared<PlotPointTextActorData>();
  // Longer than a name may show: 31 characters are kept and dots replace the rest.
  words->_text = std::string(31, 'a') + " and so on";
  words->_layer = PlotPointLayer::Foreground;
  words->_layerOffset = 3;
  const auto bubble = std::make_shared<PlotPointSpeechBubbleActorData>();
  bubble->_flip = true;
  const auto inBold = std::make_shared<PlotPointTextActorData>();
  inBold->_font = Font::Bold;
  PlotPointFrameData& first = AddFrame();
  // The bubble is given first on purpose; the nodes still come out as image, text, bubble.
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
  EXPECT_EQ(text.GetDimensions(), (Vec2{100, 100}));
  // Flipping mirrors the body's template position of 30 to -30.
  EXPECT_EQ(player->node().Find("body")->position().x, -30);

  player->SetFrameIndex(1);
  // The bubble's node is used again, but the text in another font gets a new actor at the end and
  // the old one stays released. Four nodes remain instead of five.
  EXPECT_THAT(ActorNames(), ElementsAre("PlotPointImageActor (RELEASED)", "PlotPointTextActor (RELEASED)",
                                        "PlotPointSpeechBubbleActor (Text)", "PlotPointTextActor (Text)"));
  // The reused bubble must drop the flip of its former data and return to 30.
  EXPECT_EQ(player->node().Find("body")->position().x, 30);
}

TEST_F(FrameworkPlayer, AFrameIsReadFromItsFileAndPlayedWithItsSceneryAndActors) {
  RecordRegistry types;
  AddStoryRecords(types);
  PlotPointAssets assets(test.app);
  // The resolver turns the template name into an asset while the JSON is read.
  const auto read = FromJson<std::shared_ptr<IPlotPointFrameData>>(Json::Parse(R"({
      "$type": "PlotPointFrameData", "_id": "0", "_sceneryTemplate": "words", "_panPosition": {"x": 40, "y": 0},
      "_textActorData": [{"_text": "Once upon a time", "_fontStyle": 1, "_fontSize": 30, "_layer": 2}],
      "_speechBubbleActorData": [{"_text": "Hello", "_flip": true, "_font": "Speech"}],
      "_imageActorData": [{"_position": {"x": 5, "y": 6}}]})"),
                                                                   {.types = &types, .resolver = &assets});
  provider.AddData(read);
  sequence->_frameIds = {"0"};
  // Play is never called: showing the frame is enough to place its actors, scenery and pan
  // position.
  player->SetSequence(sequence, 0);

  EXPECT_THAT(ActorNames(), ElementsAre("PlotPointImageActor (Unset)", "PlotPointTextActor (Once upon a time)",
                                        "PlotPointSpeechBubbleActor (Hello)"));
  EXPECT_EQ(player->node().Find("actors")->children().front()->position(), (Vec2{5, 6}));
  EXPECT_EQ(player->panPosition(), (Vec2{40, 0}));
  EXPECT_EQ(player->node().Find("scenery")->children().size(), 1u);
  EXPECT_EQ(player->node().Find("body")->position().x, -30);

  const auto& frame = dynamic_cast<const PlotPointFrameData&>(*read);
  // The style alone makes the text bold, as its data names no font.
  EXPECT_TRUE(frame._textActorData.front()->isBold());
  // A record that names a template cannot be read without a resolver.
  EXPECT_THROW((void)FromJson<std::shared_ptr<IPlotPointFrameData>>(
                   Json::Parse(R"({"$type": "PlotPointFrameData", "_sceneryTemplate": "words"})"), {.types = &types}),
               JsonError);
}

TEST(PlotPointRecords, AreEditedByTheToolsWithinTheirBounds) {
  const auto sequence = PlotPointSequenceData::Create();
  sequence->AddFrame("b", 0);
  // Inserting at 0 pushes "b" back, and an index equal to the size, as for "c", appends. With
  // three frames, 4 lies beyond that and throws.
  sequence->AddFrame("a", 0);
  sequence->AddFrame("c", 2);
  EXPECT_THAT(sequence->_frameIds, ElementsAre("a", "b", "c"));
  EXPECT_THROW(sequence->AddFrame("d", 4), Error);
  sequence->DeleteFrame(1);
  // Two frames are left, so 1 is the last index that can be deleted.
  EXPECT_THROW(sequence->DeleteFrame(2), Error);
  const auto copy = PlotPointSequenceData::CopyOf(*sequence);
  EXPECT_THAT(copy->_frameIds, ElementsAre("a", "c"));
  // The copy gets an id of its own, in the usual 36-character GUID form, but keeps referring to
  // the same frames.
  EXPECT_EQ(copy->id().size(), 36u);
  EXPECT_NE(copy->id(), sequence->id());

  PlotPointSequenceCollectionData collection;
  collection.AddActivator("start", "one");
  collection.AddActivator("start", "two");
  collection.AddActivator("later", "one");
  // A condition has one activator at most, so the second "start" adds no entry.
  ASSERT_EQ(collection._activators.size(), 2u);
  EXPECT_EQ(collection._activators[0]._plotPointActivationConditionId, "later");
  // Index 1 is the "start" entry, since "later" stands at 0; both its condition and its sequence
  // are replaced.
  collection.SetActivatorData("end", "three", 1);
  EXPECT_TRUE(collection.Contains("three"));
  EXPECT_FALSE(collection.Contains("two"));
  // Unlike AddFrame, this needs an existing entry, so an index equal to the size throws.
  EXPECT_THROW(collection.SetActivatorData("end", "four", 2), Error);

  const auto frame = PlotPointFrameData::Create();
  const auto bubble = std::make_shared<PlotPointSpeechBubbleActorData>();
  const auto picture = std::make_shared<PlotPointImageActorData>();
  const auto words = std::make_shared<PlotPointTextActorData>();
  for (const std::shared_ptr<const IPlotPointActorData>& actor :
       std::initializer_list<std::shared_ptr<const IPlotPointActorData>>{bubble, picture, words, picture, nullptr}) {
    frame->AddActor(actor);
  }
  frame->AddAction("x", 0);
  // Actors are grouped by kind whatever the order of adding; a repeated one is kept twice and null
  // is dropped.
  EXPECT_THAT(frame->actors(), ElementsAre(picture, picture, words, bubble));
  const auto copied = PlotPointFrameData::CopyOf(*frame);
  EXPECT_EQ(copied->actors().size(), 4u);
  // The actors themselves are copied, so editing the copy leaves the source alone, while actions
  // are carried over by id.
  EXPECT_NE(copied->actors().front(), picture);
  EXPECT_THAT(copied->_actionIds, ElementsAre("x"));
  frame->DeleteActor(picture);
  // Only one of the two equal entries goes.
  EXPECT_THAT(frame->actors(), ElementsAre(picture, words, bubble));
  frame->ClearActors();
  frame->ClearActions();
  EXPECT_TRUE(frame->actors().empty() && frame->_actionIds.empty());
}

}  // namespace
}  // namespace qf::cranwork
