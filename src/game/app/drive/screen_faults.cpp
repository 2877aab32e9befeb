#include "game/app/drive/screen_faults.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/format.h"
#include "base/type_name.h"
#include "engine/application.h"
#include "engine/drive/sight.h"
#include "engine/inject/container.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/scroll_view.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/pardel_camera.h"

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

/// A control that draws nothing, as the area that a lesson lays over a counter to take its tap.
bool IsClearControl(const Sight::Item& item) {
  const auto* graphic = item.node->Get<Graphic>();
  return item.isControl && graphic && graphic->alpha() <= 0 && !item.node->Get<Text>();
}

const Node* ControlAround(const Sight& sight, const Node& node) {
  for (const Node* each = &node; each; each = each->parent()) {
    const Sight::Item* item = sight.Find(*each);
    if (item && item->isControl) return each;
  }
  return nullptr;
}

/// Whether `over` stands wholly over a list that holds the node, as an arrow that leads through it does: the list
/// scrolls under it, as screens scroll under the bars.
bool FloatsOverItsList(const Node& node, const Node& over, const Rect& overRect) {
  for (const Node* each = node.parent(); each; each = each->parent()) {
    const auto* list = each->Get<ScrollView>();
    if (!list || IsBelow(over, *each)) continue;
    const Rect view = ScreenRect(list->viewport());
    return overRect.min.x >= view.min.x - 1 && overRect.min.y >= view.min.y - 1 && overRect.max.x <= view.max.x + 1 &&
           overRect.max.y <= view.max.y + 1;
  }
  return false;
}

/// Whether the town's view, narrower than the town, can move sideways far enough to bring the whole of a control of
/// the town into view, as a list brings its rows.
bool TownBringsIntoView(Application& app, const Node& node, const Rect& whole, const Rect& screen) {
  const Canvas* canvas = Canvas::RootOf(node);
  const auto* town = app.scenes().Find<PardelCamera>();
  if ((canvas && canvas->isScreenSpace()) || !town || town->SidewaysReach() <= 0) return false;
  const float unitsPerPixel = 2 * town->camera().orthographicSize() / screen.size().y;
  const float reach = town->SidewaysReach();
  const float at = town->node().position().x;
  const float left = std::max(0.0f, screen.min.x - whole.min.x) * unitsPerPixel;
  const float right = std::max(0.0f, whole.max.x - screen.max.x) * unitsPerPixel;
  return whole.size().x <= screen.size().x && left <= at + reach + 0.01f && right <= reach - at + 0.01f;
}

/// A text counts where its letters are.
struct Seen {
  const Sight::Item* item = nullptr;
  Rect rect;
  const Text* text = nullptr;
  bool tappable = false;
};

/// The top one last.
std::vector<std::string> ScreenClasses(Application& app) {
  std::vector<std::string> classes;
  if (const auto* screens = app.scenes().container().TryResolve<ScreenManager>()) {
    for (const Handle<UIScreen>& screen : screens->stack()) {
      if (const UIScreen* shown = screen.get()) classes.push_back(TypeName(typeid(*shown)));
    }
  }
  return classes;
}

/// A key of the text tables shown as it stands, such as "screen.store.title".
bool IsRawKey(const std::string& text) {
  static const std::regex kKey(R"([a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*){2,})");
  return std::regex_match(text, kKey);
}

}  // namespace

std::vector<std::string> FindScreenFaults(Application& app, std::string_view where) {
  const Sight sight(app);
  const std::vector<std::string> screens = ScreenClasses(app);
  std::vector<std::string> faults;
  const auto note = [&](const Seen& seen, std::string_view what) {
    faults.push_back(Format("{0}: {1}{2} {3}", where, seen.item->node->Path(),
                            seen.text ? " \"" + seen.text->PlainText() + "\"" : std::string(), what));
  };

  // The top screen and what is drawn over it; without one, everything.
  auto first = sight.items().begin();
  if (!screens.empty()) {
    first = std::ranges::find_if(sight.items(), [&](const Sight::Item& item) {
      return item.node->Path().find("/" + screens.back() + "/") != std::string::npos;
    });
    if (first == sight.items().end()) faults.push_back(Format("{0}: {1} shows nothing", where, screens.back()));
  }
  // A story scene is told over all of them, the town and the screens.
  if (const Node* story = app.scenes().root().Find("story/player"); story && story->isActive()) {
    const auto told =
        std::ranges::find_if(sight.items(), [&](const Sight::Item& item) { return IsBelow(*item.node, *story); });
    if (told != sight.items().end() && told > first) first = told;
  }
  std::vector<Seen> shown;
  for (auto item = first; item != sight.items().end(); ++item) {
    // What was won flies over the dock for a moment and takes no taps; a floating reward drifts across the town to be
    // caught, over whatever lies in its way.
    const std::string path = item->node->Path();
    if (path.find("/floatingTexts/") != std::string::npos || path.find("/floatingRewards/") != std::string::npos) {
      continue;
    }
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

  const Rect screen = app.renderer().screenRect();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Seen& seen = shown[i];
    const Node& node = *seen.item->node;
    if (seen.text) {
      const float pixels = seen.text->fittedFontSize() * ScreenTransform(node).yAxis.length();
      if (pixels < kLeastTextPixels - 0.5f) note(seen, Format("is {0} px high", std::lround(pixels)));
      if (IsRawKey(seen.text->PlainText())) note(seen, "shows its key");
    }
    // A control cut short by the edge of a list counts at its whole size.
    const Vec2 size = ScreenRect(node).empty() ? seen.item->rect.size() : ScreenRect(node).size();
    if (seen.tappable && std::min(size.x, size.y) < kLeastTargetPixels - 0.5f) {
      note(seen, Format("is a target of {0}x{1} px", std::lround(size.x), std::lround(size.y)));
    }
    // Only a list, or the town that moves sideways, may cut a control short at a side: it brings the rest into view.
    if (const Rect whole = ScreenRect(node); seen.tappable && !node.FindInParents<ScrollView>() &&
                                             (whole.min.x < screen.min.x - 1 || whole.max.x > screen.max.x + 1) &&
                                             !TownBringsIntoView(app, node, whole, screen)) {
      note(seen, "is cut by the screen's edge");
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
      // It can be read through; what it takes from a control is its taps.
      if (seen.text && !seen.tappable && IsClearControl(*over.item)) continue;
      if (FloatsOverItsList(node, overNode, over.item->rect)) continue;
      const Rect shared = seen.rect.Intersection(over.rect);
      if (shared.size().x > kLeastCover && shared.size().y > kLeastCover) {
        note(seen, "lies under " + overNode.Path());
      }
    }
  }

  // The dock stands still above the tabs, so whatever of the bars is drawn there, the chosen tab's raised top or a
  // tab's badge as much as a text or a control, covers what of the dock lies under it.
  const Node* bars = app.scenes().root().Find("hud/bars");
  for (const Seen& seen : shown) {
    if (!bars || seen.item->node->Path().find("/leftHud/dock/") == std::string::npos) continue;
    for (const Sight::Item& over : sight.items()) {
      if (!over.node->Get<Graphic>() || !IsBelow(*over.node, *bars)) continue;
      const Rect shared = seen.rect.Intersection(over.rect);
      if (shared.size().x > kLeastCover && shared.size().y > kLeastCover) {
        note(seen, "lies under " + over.node->Path());
        break;
      }
    }
  }
  return faults;
}

}  // namespace qf::game
