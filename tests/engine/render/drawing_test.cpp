/*
 * Spawns markup into a small test window, draws it and reads back pixels and hits. Show replaces
 * the previous picture and steps a frame, after which tests sample colours, count lit pixels or
 * list what lies under a point. The sprites are painted in code with sharp halves, borders and
 * stripes, so the colour at one pixel tells how an image was scaled, cut or blended. Drawing and
 * hit testing are often checked on the same scene, as both must agree on order and clipping.
 */
#include <gmock/gmock.h>

#include "base/format.h"
#include "base/random.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/pixels.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/markup.h"
#include "support/test_app.h"

namespace qf {
namespace {

using testing::ElementsAre;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Allows each colour channel to be off by 6, so a wanted 128 takes 122 to 134. Alpha is not
// compared.
MATCHER_P(Resembles, wanted, "") {
  *result_listener << Format("which is {0} {1} {2}", int{arg.r}, int{arg.g}, int{arg.b});
  return std::max({std::abs(arg.r - wanted.r), std::abs(arg.g - wanted.g), std::abs(arg.b - wanted.b)}) <= 6;
}

std::string Png(int side, const std::function<Rgba(int x, int y)>& paint) {
  Pixels pixels(side, side);
  // Pixels lie row by row: with a side of 40, index 41 is x 1, y 1.
  for (int i = 0; i < side * side; ++i) pixels.data[i] = paint(i % side, i / side);
  return pixels.ToPng();
}

/// A black screen of 100x200, on which a canvas pixel is a screen pixel and a world unit is 100 of them.
class DrawingTest : public testing::Test, protected TestApp {
 protected:
  DrawingTest() : TestApp({.windowWidth = 100, .windowHeight = 200}) {
    // The smallest distance to an edge decides: (5, 20) is 5 from the left and red, (20, 20) is 19
    // from the nearest edge and blue. That makes a border of 10 around a middle of 20 by 20.
    const auto frame = [](int x, int y) { return std::min({x, y, 39 - x, 39 - y}) < 10 ? kRed : kBlue; };
    AddAssets({{"sprites/halves.png", Png(40, [](int x, int) { return x < 20 ? kRed : kBlue; })},
               {"sprites/frame.png", Png(40, frame)},
               {"sprites/frame.meta", R"({"border":[10,10,10,10],"pivot":[0,0]})"},
               {"sprites/stripes.png", Png(256, [](int x, int) { return x % 4 == 0 ? kWhite : kBlack; })},
               {"sprites/dot.png", Png(3, [](int x, int y) { return x == 1 && y == 1 ? kWhite : Rgba{}; })}});
    // The orthographic size is half the visible height, so 2 units span the 200 pixels.
    camera = Spawn(R"(<camera orthographicSize="1" background="#000"/>)").Get<Camera>();
  }

  Node& Show(const std::string& markup) {
    // The earlier markup is hidden, not destroyed; left active, it would show through in the next
    // case.
    if (m_shown) m_shown->SetActive(false);
    m_shown = &Spawn(markup);
    StepFrames();
    return *m_shown;
  }

  Node& ShowOnCanvas(const std::string& markup) {
    return Show(R"(<canvas referenceSize="100 200">)" + markup + "</canvas>");
  }

  /// From the middle of the screen, with y up.
  Rgba PixelAt(int x, int y) { return renderer.Capture().at(50 + x, 99 - y); }

  long LitPixels() {
    // Compares the whole colour with the background, so the faintest tint counts as lit.
    return std::ranges::count_if(renderer.Capture().data, [](Rgba p) { return p != kBlack; });
  }

  std::vector<std::string> HitsAt(Vec2 fromMiddle) {
    std::vector<std::string> names;
    // Hits come front to back. Points here have y up from the bottom of the screen, whereas
    // PixelAt has to flip y, because captured rows run from the top.
    for (const Graphic* hit : renderer.RaycastAll(Vec2{50, 100} + fromMiddle)) names.push_back(hit->node().name());
    return names;
  }

  Renderer& renderer = app.renderer();
  Camera* camera = nullptr;

 private:
  Node* m_shown = nullptr;
};

TEST_F(DrawingTest, ImagesFillTheirRectangles) {
  // The 40 pixel sprites tell the fits apart. Contain makes "halves" 80 by 80, leaving y 70 empty.
  // Tiled starts at -40, so x -10 is 30 into a tile and blue. Cover enlarges "frame" fourfold to
  // 160, so x -36 is sprite column 11, just past the border. Stretched by its border, the frame
  // keeps 10 pixel edges, and half filled it ends at 0 with its right edge intact, so x -5 is red.
  const struct {
    std::string attributes;
    // The image of 80 by 160 is centred, so it spans x -40 to 39 and y -80 to 79: 39, 79 is its
    // last corner and x 40 is outside. A quarter fill covers x -40 to -21. The radial fill runs
    // clockwise from the top, so three quarters leave out the upper left, and a reversed quarter
    // fills just that.
    int x, y;
    // Grey weighs red at about 0.3, and 255 becomes 76. One white stripe in four averages to 64.
    Rgba color;
  } cases[] = {
      {R"(color="#00F")", 39, 79, kBlue},
      {R"(color="#00F")", 40, 0, kBlack},
      {R"(sprite="halves")", -30, 70, kRed},
      {R"(sprite="halves" flipX="true")", -30, 70, kBlue},
      {R"(sprite="halves" grey="true")", -30, 0, {76, 76, 76}},
      {R"(sprite="halves" alpha="0.5")", -30, 0, {128, 0, 0}},
      {R"(sprite="halves" fit="contain")", -30, 70, kBlack},
      {R"(sprite="halves" fit="tiled")", -10, 0, kBlue},
      {R"(sprite="frame")", 0, 72, kRed},
      {R"(sprite="frame")", 0, 64, kBlue},
      {R"(sprite="frame" fit="cover")", -36, 0, kBlue},
      {R"(sprite="frame" fillAmount="0.5")", -5, 0, kRed},
      {R"(fillAmount="0.25")", -25, 0, kWhite},
      {R"(fillAmount="0.25")", -15, 0, kBlack},
      {R"(fill="vertical" fillReversed="true" fillAmount="0.25")", 0, 50, kWhite},
      {R"(fill="radial" fillAmount="0.75")", -20, -20, kWhite},
      {R"(fill="radial" fillAmount="0.75")", -20, 20, kBlack},
      {R"(fill="radial" fillAmount="0.25" fillReversed="true")", -20, 20, kWhite},
      {R"(gradient="#F00 #00F")", 0, 79, kRed},
      // Shrunk eightfold, fine stripes must blend rather than flicker.
      {R"(sprite="stripes" fit="contain" scale="0.4")", 3, 0, {64, 64, 64}},
  };
  for (const auto& [attributes, x, y, color] : cases) {
    ShowOnCanvas(R"(<image size="80 160" )" + attributes + "/>");
    EXPECT_THAT(PixelAt(x, y), Resembles(color)) << attributes;
  }
}

TEST_F(DrawingTest, SoftEdgesHaveNoDarkFringeAndGlowsAddUp) {
  ShowOnCanvas(R"(<image anchor="fill"/><image sprite="dot" size="90"/>)");
  // The dot's middle pixel is drawn 30 wide, so x 15 lies on its edge, blended half with
  // transparent black. Mixing colour apart from alpha would give about 191 here, a dark fringe on
  // the white.
  EXPECT_THAT(PixelAt(15, 0), Resembles(kWhite));
  ShowOnCanvas(R"(<image anchor="fill" color="#F00"/><image size="90" color="#00F" additive="true"/>)");
  // The blue is added to the red beneath; drawn normally it would replace it.
  EXPECT_THAT(PixelAt(0, 0), Resembles(Rgba{255, 0, 255}));
}

TEST_F(DrawingTest, WorldSpritesStandOnTheirPivotsAndFollowTheCamera) {
  Node& sprite = Show(R"(<sprite sprite="frame" flipX="true" raycastTarget="true"/>)");
  // The frame's 40 pixels are 0.4 units. Its pivot is the lower left corner, and the flip mirrors
  // it about that pivot, to the left of the node.
  EXPECT_EQ(sprite.Get<Graphic>()->bounds(), (Rect{{-0.4f, 0}, {0, 0.4f}}));
  EXPECT_THAT(PixelAt(-20, 20), Resembles(kBlue));

  // Half a unit up for the camera is 50 pixels down for the sprite: y 20 becomes -30.
  camera->node().SetPosition({0, 0.5f});
  EXPECT_THAT(PixelAt(-20, -30), Resembles(kBlue));
  EXPECT_THAT(HitsAt({-20, -30}), testing::SizeIs(1));
  EXPECT_EQ(ScreenPoint(sprite), (Vec2{50, 50}));
  SetScreenPoint(sprite, {50, 200});
  // The top of the screen is one unit above the camera, which stands at 0.5.
  EXPECT_NEAR(sprite.position().y, 1.5f, 1e-5);
}

TEST_F(DrawingTest, SortsByLayerOrderDepthAndHierarchy) {
  Node& root = Show(R"(
    <node>
      <canvas>
        <image id="lifted" anchor="fill"><Canvas overrideSorting="true" order="1"/></image>
        <image id="interface" anchor="fill"/>
      </canvas>
      <node id="group"><SortingGroup order="1"/><image id="grouped" size="1" order="99"/></node>
      <image id="ordered" size="1" order="2"/>
      <image id="near" size="1" z="-1"/>
      <image id="first" size="1"/>
      <image id="second" size="1"/>
    </node>)");
  // Front to back. Canvas graphics come ahead of the world images, even of order 2. The group
  // counts as order 1 towards the outside, so the 99 within it does not lift "grouped" above
  // "ordered". Among equals the smaller z is nearer, and then the later sibling is in front.
  EXPECT_THAT(HitsAt({}), ElementsAre("lifted", "interface", "ordered", "grouped", "near", "second", "first"));

  root.Find("near")->SetZ(1);
  EXPECT_EQ(HitsAt({}).back(), "near");
  root.Find("group")->Get<SortingGroup>()->SetSortingLayer("HeroMoment");
  // A sorting layer outranks order and canvas alike, and the group hands its layer down to its
  // images.
  EXPECT_EQ(HitsAt({}).front(), "grouped");
  EXPECT_EQ(root.Find("grouped")->Get<Image>()->sortingLayer(), "HeroMoment");

  root.Find("group")->Destroy();
  StepFrames();
  EXPECT_EQ(HitsAt({}).front(), "lifted");
}

TEST_F(DrawingTest, MasksAndGroupsGovernDrawingAndHits) {
  Node& root = ShowOnCanvas(R"(
    <mask id="outer" size="40 200"><CanvasGroup alpha="0.5"/>
      <mask size="100 40"><image id="inner" size="100 200"><CanvasGroup alpha="0.5"/></image></mask>
    </mask>)");
  // The masks overlap in 40 by 40 around the middle, which 19, 19 is just inside. Both group
  // alphas multiply: 0.5 times 0.5 of 255 is 64.
  EXPECT_THAT(PixelAt(19, 19), Resembles(Rgba{64, 64, 64}));
  EXPECT_EQ(LitPixels(), 40 * 40);
  EXPECT_THAT(HitsAt({19, 19}), ElementsAre("inner"));
  EXPECT_THAT(HitsAt({21, 0}), ElementsAre());

  // A canvas that sorts for itself leaves the masks above it, so the image fills the screen.
  root.Find("inner")->Add<Canvas>().SetOverrideSorting(true);
  EXPECT_EQ(LitPixels(), 100 * 200);
  // Unless the mask says it clips such canvases too.
  root.Find("outer")->Get<Mask>()->SetClipsCanvases(true);
  StepFrames();
  // Setting this on the outer mask makes the inner one clip as well; otherwise 40 by 200 would be
  // lit.
  EXPECT_EQ(LitPixels(), 40 * 40);
  EXPECT_THAT(HitsAt({21, 0}), ElementsAre());
  root.Find("outer")->Get<Mask>()->SetClipsCanvases(false);
  StepFrames();
  EXPECT_EQ(LitPixels(), 100 * 200);
  // The group still governs hits on the image, although its canvas sorts for itself.
  root.Find("outer")->Get<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_THAT(HitsAt({}), ElementsAre());
}

TEST_F(DrawingTest, TheReferenceScreenStaysInViewInAnyWindow) {
  Node& canvas = Show("<canvas/>");
  // Down to its least aspect a narrow window keeps the reference height, and shows less of its width; narrower
  // still, it keeps that least width.
  renderer.SetWindowSize(540, 1260);
  // 540 by 1260 is exactly 9 to 21, the narrowest shape at which the height stays 1920; the width
  // is then about 823.
  EXPECT_FLOAT_EQ(canvas.size().y, 1920);
  EXPECT_FLOAT_EQ(canvas.size().x, 1920.0f * 9 / 21);
  renderer.SetWindowSize(540, 1800);
  EXPECT_FLOAT_EQ(canvas.size().x, 1920.0f * 9 / 21);
  // The width stays at about 823, and the height grows with the window's shape to about 2743.
  EXPECT_FLOAT_EQ(canvas.size().y, 1920.0f * 9 / 21 * 1800 / 540);
  renderer.SetWindowSize(2000, 960);
  // A wide window shows the full 1440 by 1920 at half size, 720 by 960, with 640 pixels left over
  // at each side.
  EXPECT_EQ(canvas.size(), (Vec2{1440, 1920}));
  EXPECT_EQ(ScreenRect(canvas), renderer.screenRect());
  // Window x 1000 less the 640 at the side is 360. Window y runs down and screen y up, so 0
  // becomes 960.
  EXPECT_EQ(renderer.WindowToScreen({1000, 0}), (Vec2{360, 960}));
}

TEST_F(DrawingTest, ACameraCanDrawCoarselyIntoAnImage) {
  // The view is 1 by 2 units, so each pixel of the 2 by 2 target stands for 0.5 by 1. The image
  // covers the centre of the upper left one, at -0.25, 0.5, and of no other.
  Spawn(R"(<image size="0.3 0.6" position="-0.25 0.5" color="#F00"/>)");
  camera->SetTarget(Sprite::RenderTarget(2, 2));
  ShowOnCanvas(R"(<image anchor="fill"/>)").FindInChildren<Image>()->SetSprite(camera->target());
  EXPECT_THAT(PixelAt(-1, 0), Resembles(kRed));
  // One target pixel fills a sharp quarter of the screen; smoothing would spread red into the
  // others.
  EXPECT_EQ(LitPixels(), 50 * 100);
}

TEST_F(DrawingTest, ParticlesLiveOutTheirLivesWithoutTheGamesChance) {
  // A copy of the generator, compared at the end: had the particles drawn from the game's own, the
  // next bits would differ.
  Random untouched = app.random();
  auto& particles = *ShowOnCanvas(R"(<particles rate="2" life="1" speed="80" spread="0" startSize="10"
                                                alphaOverLife="1"/>)")
                         .FindInChildren<Particles>();
  StepSeconds(0.75);
  // Stops the emission only; the particles in the air live on.
  particles.Stop();
  // The first particle has flown about 0.75 seconds at 80 and is near 60. The second, half a
  // second younger, makes up the other 100 pixels.
  EXPECT_THAT(PixelAt(0, 60), Resembles(kWhite));
  EXPECT_EQ(LitPixels(), 2 * 100);
  StepSeconds(0.5);
  // At about 1.25 seconds the first has outlived its 1 second and the second has not. By 1.85 that
  // one is gone too, and playing ends.
  EXPECT_EQ(LitPixels(), 100);
  StepSeconds(0.6);
  EXPECT_FALSE(particles.isPlaying());
  EXPECT_EQ(app.random().NextBits(), untouched.NextBits());
}

TEST_F(DrawingTest, TextIsOutlinedRevealedAndSurvivesAFullAtlas) {
  Text& text = *ShowOnCanvas(R"(<text text="I" font="bold" fontSize="100" outline="8" outlineColor="#F00"/>)")
                    .FindInChildren<Text>();
  const Pixels before = renderer.Capture();
  EXPECT_THAT(PixelAt(0, 0), Resembles(kWhite));
  EXPECT_THAT(PixelAt(0, 37), Resembles(kRed));

  text.SetFontSize(256);
  // Draws 94 different glyphs at a large size, each for real, so that the atlas runs out of room
  // for the earlier "I".
  for (char c = '!'; c <= '~'; ++c) {
    text.SetText(std::string(1, c));
    renderer.Draw();
  }
  text.SetText("I");
  text.SetFontSize(100);
  const Pixels after = renderer.Capture();
  // The "I" has to look the same once it is drawn again after the crowd.
  for (int x = 0; x < 100; ++x) ASSERT_THAT(after.at(x, 100), Resembles(before.at(x, 100)));

  text.SetVisibleCharacters(0);
  // The outline is hidden together with its letter.
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(DrawingTest, TwoApplicationsDrawInOneProcess) {
  ShowOnCanvas(R"(<image sprite="halves" anchor="fill"/>)");
  EXPECT_THAT(PixelAt(30, 0), Resembles(kBlue));
  {
    TestApp other;
    other.Spawn(R"(<camera background="#F00"/>)");
    other.app.renderer().SavePng(folder.path() / "other.png");
    // Checked while the other application exists and again after it is gone, since neither its
    // drawing nor its teardown may disturb this one.
    EXPECT_THAT(PixelAt(30, 0), Resembles(kBlue));
  }
  EXPECT_THAT(PixelAt(30, 0), Resembles(kBlue));
  EXPECT_THAT(Pixels::FromPng(*ReadFile(folder.path() / "other.png")).at(539, 959), Resembles(kRed));
}

TEST_F(DrawingTest, RefusesWhatCannotBeDrawn) {
  EXPECT_THROW(Spawn(R"(<image sprite="missing"/>)"), TemplateError);
  EXPECT_THROW(Spawn(R"(<canvas layer="UI/Missing"/>)"), TemplateError);
  EXPECT_EQ(Sprite::FromPng("<html>Not found</html>"), nullptr);

  // 40 bytes hold a PNG's signature and header, 33 bytes in all, but no usable pixels.
  const std::string cutShort = Sprite::Named(app, "halves")->png().substr(0, 40);
  ShowOnCanvas(R"(<image anchor="fill"/>)").FindInChildren<Image>()->SetSprite(Sprite::FromPng(cutShort));
  // The broken sprite draws nothing, not the plain white of an image that has no sprite.
  EXPECT_EQ(LitPixels(), 0);
}

}  // namespace
}  // namespace qf
