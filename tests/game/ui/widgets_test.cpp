/*
 * Spawns small pieces of markup and works the widgets in them through taps, drags and simulated
 * time, then checks what they show and which callbacks ran. Place wraps the markup in a canvas and
 * hands over the widget under test; its neighbours are reached by id. Callbacks made with Note add
 * their word to the shared `calls` string, so one comparison covers both which of them ran and in
 * what order. Where time matters, the steps are cut to fall just before and just after the moment
 * at which something should change.
 */
#include <gmock/gmock.h>

#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/testing/dummy_context.h"
#include "engine/device/device.h"
#include "engine/render/canvas.h"
#include "game/model/game_events.h"
#include "game/services/player_settings.h"
#include "game/ui/widgets/buttons.h"
#include "game/ui/widgets/easy_tween.h"
#include "game/ui/widgets/image_url_view.h"
#include "game/ui/widgets/link_buttons.h"
#include "game/ui/widgets/scrolling.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/ui/widgets/use_max_upgrade_button.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct Widgets : TestScreens {
  // Frames run between finding the widget and returning it, so a test sees it after its first
  // updates. The markup may hold several siblings, as long as one of them carries a T.
  template <class T>
  T& Place(const std::string& markup) {
    T* widget = Spawn("<canvas><column>" + markup + "</column></canvas>").FindInChildren<T>(Search::All);
    StepFrames();
    return *Handle<T>(widget);
  }
};

TEST_F(Widgets, ADisabledMultiColorButtonExplainsItself) {
  auto& button = Place<MultiColorButton>(R"(<button id="buy" style="primary twoLooks" label="Buy"/>)");
  const SpriteRef green = button.button().image()->sprite();
  button.SetListener(Note("replaced"));
  // A second listener takes the place of the first, so "replaced" must not turn up in `calls`.
  button.SetListener(Note("buy"));
  button.SetDisabled(Note("why"));
  EXPECT_NE(button.button().image()->sprite(), green);
  Press("buy");
  // Disabled without a callback, the button swallows the press. Three presses thus leave two
  // words: "why", nothing, then "buy".
  button.SetDisabled();
  Press("buy");
  // Going back to the base state revives the listener set before the button was disabled, and the
  // first sprite with it.
  button.SetBase();
  Press("buy");
  EXPECT_EQ(calls, "why buy");
  EXPECT_EQ(button.button().image()->sprite(), green);
}

TEST_F(Widgets, ALoadingButtonWaitsForItsConditionOrItsLatestTimeOut) {
  auto& button = Place<LoadingButton>(R"(<button id="watch" style="primary waiting" label="Watch"/>)");
  bool ready = false;
  button.TryWaitingAnimation([&] { return ready; }, 10, Note("done"));
  // Asked again while it waits, the button takes the new time-out of 2.5 in place of 10 but keeps
  // the first completion callback: "busy" and "done" run, "never" does not. `ready` stays false
  // here, so only the time-out can end this wait, which happens between 2.8 and 3.2 seconds.
  button.TryWaitingAnimation([&] { return ready; }, 2.5f, Note("never"), Note("busy"));
  StepSeconds(2.8);
  EXPECT_TRUE(At("watch/wheel").isActive());
  EXPECT_FALSE(At("watch/label").isActive());
  StepSeconds(0.4);
  EXPECT_EQ(TakeCalls(), "busy done");
  EXPECT_TRUE(button.button().interactable());

  // A time-out of 0 sets no limit: after 12 seconds the button still waits, and it finishes within
  // 1.1 seconds of the condition turning true.
  button.TryWaitingAnimation([&] { return ready; }, 0, Note("done"));
  StepSeconds(12);
  EXPECT_EQ(calls, "");
  ready = true;
  StepSeconds(1.1);
  EXPECT_EQ(calls, "done");
}

TEST_F(Widgets, SmallButtonsReportTapsAndPresses) {
  auto& handler = Place<PointerHandler>(R"(
      <image id="figure" size="200"><PointerHandler/></image>
      <button id="jump" as="UIButton" style="primary"/>
      <button id="balloon" style="primary"><UIGenericButton m_button="#self" m_icon="#picture"/>
        <image id="picture" anchor="fill"/></button>
      <button id="mute" style="primary" icon="ui/icons/icon_tick">
        <ToggleButton m_button="#self" m_useIcon="true" m_icon="#mute/icon" m_text="#mute/label"/></button>)");
  handler.SetOnClickCallback(Note("figure"));
  // The press made while the handler is disabled is dropped, not kept for later, so "figure" is
  // noted once.
  handler.DisableBehaviour();
  Press("figure");
  handler.ActivateBehaviour();
  Press("figure");
  At("jump").Get<UIButton>()->SetPointerDownCallback(Note("down"));
  At("jump").Get<UIButton>()->SetPointerUpCallback(Note("up"));
  Press("jump");
  At("balloon").Get<UIGenericButton>()->SetOnClickCallback(Note("balloon"));
  // A null sprite is accepted and the insets still apply. The picture fills the balloon less 30 +
  // 10 = 40 in width, and its centre moves by (30 - 10) / 2 = 10.
  At("balloon").Get<UIGenericButton>()->SetIcon(nullptr, {30, 10});
  Press("balloon");
  EXPECT_EQ(calls, "figure down up balloon");
  EXPECT_EQ(At("picture").size().x, At("balloon").size().x - 40);
  EXPECT_EQ(At("picture").position().x, 10);

  auto& toggle = *At("mute").Get<ToggleButton>();
  // The icon of a toggle that is off is hidden by its scale, not by switching its node off.
  EXPECT_EQ(At("mute/icon").scale().x, 0);
  toggle.SetTextKey("off", "on");
  // A press does not flip the toggle by itself; the listener has to. If both did, the two flips
  // would cancel out and the icon would stay at 0.
  toggle.AddOnClickListener([&] { toggle.Toggle(); });
  Press("mute");
  Settle();
  EXPECT_EQ(At("mute/icon").scale().x, 1);
  EXPECT_EQ(TextAt("mute/label"), "on");
  // No text exists for the key "on", so the label shows the key itself and the log records it as
  // missing; the record is expected and taken out here.
  EXPECT_TRUE(log.TakeMissingTexts({"on"}));
}

TEST_F(Widgets, TheMaxButtonFollowsThePlayersSetting) {
  cranwork::DummyContext context;
  // The event's pool, the event manager and the settings manager are all in place before the
  // button is spawned, because Place already runs its first frames.
  context.Resolve<cranwork::EventPools>().AddEventsToPool<SettingsUseMaxUpgradeChangedEvent>();
  app.scenes().container().BindInstance(context.Resolve<cranwork::IEventManager>());
  app.scenes().container().Bind<PlayerPlayerSettingsManager>();
  // Starts from a known value, so that one press has to change the label, the widget and the
  // stored setting together.
  Resolve<PlayerPlayerSettingsManager>().SetUseMaxUpgrade(false);

  auto& button = Place<UIGeneratorUseMaxUpgradeButton>(R"(
      <button id="max" style="primary"><UIGeneratorUseMaxUpgradeButton m_button="#self" m_text="#max/label"/></button>)");
  EXPECT_EQ(TextAt("max/label"), "1x");
  Press("max");
  EXPECT_EQ(TextAt("max/label"), "Max");
  EXPECT_TRUE(button.IsMax());
  EXPECT_TRUE(Resolve<PlayerPlayerSettingsManager>().UseMaxUpgrade());
}

TEST_F(Widgets, ASidewaysDragOnANestedListMovesThePager) {
  for (const bool both : {false, true}) {
    auto& list = Place<NestedScrollRect>(Format(R"(
        <scrollView id="pager" style="sideways" size="800">
          <scrollView as="NestedScrollRect" m_parentScrollRect="#pager" m_scrollBoth="{0}" size="1600 700">
            <node height="3000"/></scrollView></scrollView>)",
                                                both ? "true" : "false"));
    // The search starts at the parent, so that it cannot end at the list's own node.
    auto& pager = *list.node().parent()->FindInParents<ScrollView>();
    // 200 across against 60 along the height: mostly sideways, but with enough of the other
    // direction to show whether the list moves as well.
    Drag({300, 400}, {100, 460});
    EXPECT_GT(pager.horizontalNormalizedPosition(), 0.1f);
    // One check for both rounds. The list rests at 1, its top, and may leave it only when
    // m_scrollBoth is true; the pager moves either way.
    EXPECT_EQ(list.verticalNormalizedPosition() < 0.99f, both);
  }
}

TEST_F(Widgets, TheArrowOnTheTargetsSideLeadsThere) {
  auto& arrows = Place<ScrollToTarget>(R"(<ScrollToTarget m_scrollUpButton="#up" m_scrollDownButton="#down"/>
                                          <button id="up" style="primary"/><button id="down" style="primary"/>)");
  arrows.SetCallbackAndTargetPos(Note("go"), 0.5f);
  // 1 is the top, so 0.2 lies below the target at 0.5 and only the upward arrow is left.
  arrows.ShowArrow(0.2f);
  EXPECT_FALSE(At("down").isActive());
  Press("up");
  EXPECT_EQ(calls, "go");
  // Nearer the top than the target: the arrow points down to it.
  arrows.ShowArrow(0.8f);
  EXPECT_FALSE(At("up").isActive());
  EXPECT_TRUE(At("down").isActive());
  arrows.HideArrows();
  EXPECT_FALSE(At("down").isActive());
}

TEST_F(Widgets, AFailedDownloadShowsTheFallback) {
  // Holds on to the callback instead of answering, so the test decides when the download ends and
  // with what. It counts as downloading for as long as a callback is held.
  struct Downloader : IImageDownloader {
    SpriteCallback pending;
    bool IsDownloading() const override { return pending != nullptr; }
    void DownloadImageData(std::string, SpriteCallback onSprite, Action) override { pending = std::move(onSprite); }
    void ResetDownloadImageDataRoutine() override { pending = nullptr; }
  } downloader;
  app.scenes().container().BindInstance<IImageDownloader>(downloader);
  auto& view = Place<ImageURLView>(R"(<image id="photo"/><node id="spinner"/>
      <ImageURLView m_imageDownloaded="#photo" m_loadingWheel="#spinner" m_spriteRequestFallback="general/logo"/>)");
  view.DownloadAndSetImage(
      "https://a.example/1.png", [&](const SpriteRef&) { calls = "first"; }, nullptr);
  // Asked for while the first picture is still on its way, this one is dropped: the callback that
  // runs at the end is the first one's.
  view.DownloadAndSetImage(
      "https://a.example/2.png", [&](const SpriteRef&) { calls = "second"; }, nullptr);
  EXPECT_FALSE(At("photo").isActive());
  // A null sprite stands for failure. The caller's callback runs all the same, the wheel goes away
  // and the photo shows the fallback.
  downloader.pending(nullptr);
  EXPECT_EQ(calls, "first");
  EXPECT_FALSE(At("spinner").isActive());
  EXPECT_NE(At("photo").Get<Image>()->sprite(), nullptr);
}

TEST_F(Widgets, LinksCarryTheDevicesDetailsAndOpenOnlySafeAddresses) {
  auto& links = Place<RichTextHyperlink>(R"xml(
      <text><RichTextHyperlink/></text>
      <button id="mail" style="primary"><UISupportMailButton m_address="$(supportAddress)"/></button>
      <button id="help" style="primary"><UISupportUrlOpenButton m_url="$(helpDeskUrl)"/></button>
      <button id="file" style="primary"><UIUrlOpenButton m_url="file:///etc/passwd"/></button>
      <button id="copy" style="primary"><UICopyDeviceIdToClipboardButton/></button>)xml");
  for (const char* button : {"mail", "help", "file", "copy"}) Press(button);
  // Of the four presses and three links, three open an address and one fills the clipboard. The
  // file address, the mailto link and the relative path open nothing.
  for (const char* id : {"mailto:a@b.example", "../terms", "https://b.example/"}) links.Follow(id);

  const std::string& id = app.device().id();
  // Spaces must be written as %20: in a mailto address a plus sign stays a plus, and the mail
  // would show it. The help address ends its player part empty and gives N/A as the bucket, since
  // no player is known here.
  EXPECT_THAT(app.device().openedUrls(),
              testing::ElementsAre(
                  AllOf(StartsWith("mailto:support@quillfens.example?subject=%5BSUPPORT%5D%20Quillfens%20Game&body="),
                        HasSubstr(id), Not(HasSubstr("+"))),
                  HasSubstr("help?userId=DeviceID%3A%20" + id + "%20%7C%20PlayerID%3A%20&contentBucket=N%2FA"),
                  "https://b.example/"));
  EXPECT_EQ(app.device().clipboard(), id);
  // The exchange takes the entries out while counting them, which leaves the log empty.
  EXPECT_EQ(std::exchange(log.errors, {}).size(), 2u);
}

TEST_F(Widgets, TweensOfOneKindStartOneAfterAnother) {
  const std::string item = R"(<node><EasyTweenFadeComponent SetStartValue="true" Duration="0.05" Delay="0.1"
                                      UseChildOrder="true" OrderDelay="0.2"/></node>)";
  const auto groups = Spawn("<node>" + item + item + item + "</node>").FindAllInChildren<CanvasGroup>();
  // The checks fit a start at 0.1 + 0.2 × n seconds with n counted from 1: the fades run at 0.3,
  // 0.5 and 0.7, for 0.05 each. The loop looks at each group at 0.2, 0.4 and 0.6, just before its
  // fade, and again 0.2 later, when it is over.
  StepSeconds(0.2);
  for (const CanvasGroup* group : groups) {
    EXPECT_EQ(group->alpha(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(group->alpha(), 1);
  }
}

TEST_F(Widgets, AGroupPlaysWaitingTweensWithoutDrift) {
  Node& node = Spawn(R"(<node position="5 0"><EasyTweenGroup/>
      <EasyTweenPositionComponent m_playOnAwake="false" m_useOriginalPosition="true" EndPosition="0 2" Duration="1"/>
      <EasyTweenRotationComponent m_playOnAwake="false" EndRotation="360" Duration="1" Ease="Linear"/>
      <EasyTweenFadeSpriteRendererComponent/>
      <node id="child"><EasyTweenScaleComponent m_playOnAwake="false" EndScale="2"/></node></node>)");
  lifetime += node.Get<EasyTweenRotationComponent>()->onCompleted().Subscribe(Note("turned"));
  node.Get<EasyTweenGroup>()->Play();
  StepSeconds(0.5);
  // Half of a linear turn of 360 degrees in one second; the 7 degrees of tolerance are less than
  // 0.02 seconds of turning.
  EXPECT_NEAR(node.rotation(), 180, 7);
  // Starts everything again halfway. The end position counts from the original place, (5, 0) + (0,
  // 2), and not from where the first run had got to.
  node.Get<EasyTweenGroup>()->PlayWithChildren();
  StepSeconds(1.1);
  EXPECT_EQ(node.position(), (Vec2{5, 2}));
  EXPECT_EQ(At("child").scale().x, 1) << "the first call chose the components";
  EXPECT_EQ(node.Get<EasyTweenFadeSpriteRendererComponent>(), nullptr);

  node.Get<EasyTweenGroup>()->Play();
  // Switching the node off stops the third run before its end, so "turned" is noted for the second
  // run alone.
  node.SetActive(false);
  StepSeconds(1.1);
  EXPECT_EQ(calls, "turned");
}

}  // namespace
}  // namespace qf::game
