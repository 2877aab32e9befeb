#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/drive/sight.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "game/ui/effects/floating_text.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

// On a phone 540 pixels wide: half of the 28 and 96 pixels that the art is drawn for at 1080.
constexpr float kLeastTextPixels = 14;
constexpr float kLeastTargetPixels = 48;
/// Less than this of a rectangle under another is a shared edge or an outline.
constexpr float kLeastCover = 6;
/// A control this large that shows no text is a picture (a figure, a collector), which others may stand on.
constexpr float kLeastPicture = 90;

bool IsBelow(const Node& node, const Node& ancestor) {
  for (const Node* each = &node; each; each = each->parent()) {
    if (each == &ancestor) return true;
  }
  return false;
}

const Node* ControlAround(const Sight& sight, const Node& node) {
  for (const Node* each = &node; each; each = each->parent()) {
    const Sight::Item* item = sight.Find(*each);
    if (item && item->isControl) return each;
  }
  return nullptr;
}

/// Walks the main screens at several stages and writes down what a player could not read, hit or see.
class PhoneScreens : public TestTown {
 protected:
  /// A text counts where its letters are.
  struct Seen {
    const Sight::Item* item = nullptr;
    Rect rect;
    const Text* text = nullptr;
    bool tappable = false;
  };

  void Look(std::string_view where) {
    Wait(1);
    const Sight sight(game.app());
    const std::vector<std::string> screens = ScreenClasses();

    // The top screen and what is drawn over it; without one, everything.
    auto first = sight.items().begin();
    if (!screens.empty()) {
      first = std::ranges::find_if(sight.items(), [&](const Sight::Item& item) {
        return item.node->Path().find("/" + screens.back() + "/") != std::string::npos;
      });
      if (first == sight.items().end()) faults.push_back(Format("{0}: {1} shows nothing", where, screens.back()));
    }
    std::vector<Seen> shown;
    for (const char* arrow : {"edgeArrowUp", "edgeArrowDown"}) {
      if (sight.Find(arrow)) arrowsSeen.insert(arrow);
    }
    for (auto item = first; item != sight.items().end(); ++item) {
      const Text* text = item->node->Get<Text>();
      Seen seen{.item = &*item, .rect = item->rect};
      if (text && !text->PlainText().empty()) {
        seen.text = text;
        seen.rect = ScreenTransform(*item->node).Apply(text->letterBounds()).Intersection(item->rect);
      }
      seen.tappable = item->isControl && sight.IsTappable(*item);
      if (seen.text || item->isControl) shown.push_back(seen);
    }

    // What the town and the screens scroll under.
    std::vector<Sight::Item> frame;
    for (std::string_view part :
         {"hud/bars/topBar", "hud/bars/bottomBar", "hud/overTown/goalArea", "hud/overTown/dock"}) {
      if (screens.empty() || part.starts_with("hud/bars")) {
        if (const Sight::Item* item = sight.Find(part)) frame.push_back(*item);
      }
    }
    const auto inFrame = [&](const Sight::Item& item) {
      return std::ranges::any_of(frame, [&](const Sight::Item& part) {
        const Rect& edge = part.rect;
        return item.rect.min.x >= edge.min.x - 1 && item.rect.min.y >= edge.min.y - 1 &&
               item.rect.max.x <= edge.max.x + 1 && item.rect.max.y <= edge.max.y + 1;
      });
    };
    const auto ofFrame = [&](const Node& node) {
      return std::ranges::any_of(frame, [&](const Sight::Item& part) { return IsBelow(node, *part.node); });
    };

    const Rect screen = game.app().renderer().screenRect();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Seen& seen = shown[i];
      const Node& node = *seen.item->node;
      if (seen.text) {
        const float pixels = seen.text->fittedFontSize() * ScreenTransform(node).yAxis.length();
        if (pixels < kLeastTextPixels - 0.5f) Note(where, seen, Format("is {0} px high", std::lround(pixels)));
      }
      // A control cut short by the edge of a list counts at its whole size.
      const Vec2 size = ScreenRect(node).empty() ? seen.item->rect.size() : ScreenRect(node).size();
      if (seen.tappable && std::min(size.x, size.y) < kLeastTargetPixels - 0.5f) {
        Note(where, seen, Format("is a target of {0}x{1} px", std::lround(size.x), std::lround(size.y)));
      }
      const bool picture = seen.tappable && !node.FindInChildren<Text>() && std::min(size.x, size.y) >= kLeastPicture;
      // What takes the taps around a dialog.
      const bool backdrop = seen.item->rect.Union(screen) == seen.item->rect;
      if (!(seen.text || seen.tappable) || backdrop) continue;

      const Node* control = ControlAround(sight, node);
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Seen& over = shown[j];
        const Node& overNode = *over.item->node;
        if (IsBelow(overNode, node) || IsBelow(node, overNode)) continue;
        // A picture may stand among others, and its own label may lie on it.
        if (picture && (!over.text || (node.parent() && IsBelow(overNode, *node.parent())))) continue;
        if (control && ControlAround(sight, overNode) == control) continue;
        if (inFrame(*over.item) && !ofFrame(node)) continue;
        const Rect shared = seen.rect.Intersection(over.rect);
        if (shared.size().x > kLeastCover && shared.size().y > kLeastCover) {
          Note(where, seen, "lies under " + overNode.Path());
        }
      }
    }
  }

  /// What the town pays out is shown where it covers none of it.
  void WonLandsInTheDock(std::string_view stage) {
    game.Resolve<FloatingTextService>().DoFloatingFeedback({.currencyId = "soft_currency", .amount = 5});
    Wait(0.5);
    const Sight sight(game.app());
    const Sight::Item* won = sight.Find("floating_text/currency");
    const Sight::Item* dock = sight.Find("hud/overTown/dock");
    ASSERT_TRUE(won && dock);
    if (won->rect.Union(dock->rect) != dock->rect)
      faults.push_back(Format("{0}: what was won lies outside the dock", stage));
    Wait(1.5);
  }

  /// Closes screens until that one is on top.
  void BackTo(std::string_view screen) {
    for (int i = 0; i < 3 && ScreenClasses().back() != screen; ++i) {
      game.Run("back");
      Wait();
    }
  }

  std::vector<std::string> ScreenClasses() {
    std::vector<std::string> classes;
    const Json state = game.State();
    for (const Json& each : state["screens"].AsArray()) classes.push_back(each.AsString());
    return classes;
  }

  void Note(std::string_view where, const Seen& seen, std::string_view what) {
    faults.push_back(Format("{0}: {1}{2} {3}", where, seen.item->node->Path(),
                            seen.text ? " \"" + seen.text->PlainText() + "\"" : std::string(), what));
  }

  /// The town at both ends of its street, and each tab with a screen that it leads to.
  void LookAround(std::string_view stage) {
    // The player may have stopped on a screen of its own.
    for (int i = 0; i < 3 && screens().AnyScreenShown(); ++i) {
      game.Run("back");
      Wait();
    }
    Look(Format("{0}, the town", stage));
    for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
    Look(Format("{0}, the town's top", stage));
    for (int i = 0; i < 8; ++i) game.Run("drag 270 900 270 200");
    Look(Format("{0}, the town's foot", stage));
    WonLandsInTheDock(stage);
    const Sight sight(game.app());
    if (const Sight::Item* info = sight.Find("collector0/info"); info && sight.ReachablePoint(*info)) {
      Tap("collector0/info");
      Look(Format("{0}, a collector", stage));
      game.Run("back");
    }

    Tap("storeTab");
    Look(Format("{0}, the store", stage));
    Tap("charactersTab");
    Look(Format("{0}, the characters", stage));
    Tap("character_e1");
    Look(Format("{0}, a character", stage));
    BackTo("UICharacterListScreen");
    for (int i = 0; i < 6; ++i) game.Run("drag 270 800 270 250");
    Look(Format("{0}, the characters' end", stage));
    Tap("generatorsTab");
    Look(Format("{0}, the buildings", stage));
    {
      // Its upgrade, when the player has gathered the copies, opens the same screen.
      const Sight shown(game.app());
      const Sight::Item* details = shown.Find("generator_card_01/details");
      Tap(details && shown.ReachablePoint(*details) ? "generator_card_01/details" : "generator_card_01/upgrade");
    }
    Look(Format("{0}, a building", stage));
    Tap("UpgradeGeneratorScreen/characters");
    Look(Format("{0}, a building's helpers", stage));
    BackTo("UIGeneratorListScreen");
    Tap("mementosTab");
    Look(Format("{0}, the mementos", stage));
    Tap("homeTab");

    Tap("settingsButton");
    Look(Format("{0}, the settings", stage));
    game.Run("back");
    Wait();
  }

  std::vector<std::string> faults;
  /// The town's edge arrows, which stand over it only while something waits beyond its view.
  std::set<std::string> arrowsSeen;
};

TEST_F(PhoneScreens, EveryTextReadsEveryControlTakesAFingerAndNothingCoversEither) {
  game.Start();
  for (const int stage : {3, 5, 7}) {
    game.Run(Format("play stage {0}", stage));
    // Not as far as the fight, which the player would walk into.
    for (int i = 0; i < 6 && !game.Resolve<cranwork::Content>().currentStage()->CanAscend(); ++i) game.Run("play 20");
    LookAround(Format("stage {0}", stage));
  }
  // Rich enough to open any shop, the player is shown the edge arrows towards those beyond the town's view. These
  // looks are for the arrows: what else they meet, such as a floating reward come meanwhile, was looked at above.
  const std::size_t before = faults.size();
  currencies().AddCurrencyAmount("idle_currency", 1e15);
  for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
  Look("stage 7, rich, the town's top");
  for (int i = 0; i < 8; ++i) game.Run("drag 270 900 270 200");
  Look("stage 7, rich, the town's foot");
  const auto others =
      std::remove_if(faults.begin() + static_cast<std::ptrdiff_t>(before), faults.end(),
                     [](const std::string& fault) { return fault.find("edgeArrow") == std::string::npos; });
  faults.erase(others, faults.end());
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  EXPECT_THAT(arrowsSeen, testing::ElementsAre("edgeArrowDown", "edgeArrowUp"));
}

}  // namespace
}  // namespace qf::game
