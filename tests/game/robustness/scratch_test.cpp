/*
 * Replays one seed of `Monkey` by hand and prints what is needed to find a screen that hangs. The
 * moves are played one at a time, and between them the shown screens are checked for an animation
 * that does not end. Afterwards the state is dumped, a few commands are tried on whatever is left,
 * and the input and the canvas groups are printed. It makes no assertion, so the printed text is
 * its result.
 */
#include <gmock/gmock.h>

#include <iostream>

#include "base/type_name.h"
#include "engine/application.h"
#include "engine/drive/sight.h"
#include "engine/render/canvas.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"
#include "game/robustness/monkey.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
// GoogleTest skips a `DISABLED_` test unless disabled tests are asked for. The environment sets
// the run: SEED picks the chance, MOVES its length, UNTIL the move where the detailed trace
// begins.
TEST(Scratch, DISABLED_Seed) {
  TestGame game;
  game.lessons = true;
  game.Start();
  Monkey monkey(game, std::atoi(std::getenv("SEED")));
  // By screen class, the clock's seconds when its animation was first seen. 0 means not animating,
  // and a negative number means already reported.
  std::map<std::string, double> animating;
  int restarts = 0;
  const int until = std::getenv("UNTIL") ? std::atoi(std::getenv("UNTIL")) : 100000;
  for (int m = 0; m < std::atoi(std::getenv("MOVES")); ++m) {
    monkey.Play(1);
    if (restarts != monkey.restarts) {
      // Times noted before a restart belong to screens that are gone.
      animating.clear();
      restarts = monkey.restarts;
    }
    for (UIScreen* sc : game.app().scenes().root().FindAllInChildren<UIScreen>()) {
      const std::string name = TypeName(typeid(*sc));
      if (m >= until) {
        // A screen without a `body` prints scale 0, just as one shrunk to nothing does.
        const Node* body = sc->node().Find("body");
        if (sc->IsShown())
          std::cout << m << " " << game.clock().RealSeconds() << " " << name << " anim " << sc->isAnimating()
                    << " hiding " << sc->isHiding() << " scale " << (body ? body->scale().x : 0) << "\n";
      }
      if (!sc->IsShown() || !sc->isAnimating()) {
        animating[name] = 0;
        continue;
      }
      if (animating[name] == 0) animating[name] = game.clock().RealSeconds();
      // First seen at 12.0, a screen is reported after 15.0, and the -1e9 then fails the first
      // test until the animation ends.
      if (animating[name] > 0 && game.clock().RealSeconds() - animating[name] > 3) {
        animating[name] = -1e9;
        std::cout << "STUCK at " << m << " " << name << "\n" << monkey.History() << "\n";
      }
    }
    // Prints the last line of the history: the search starts before the final line break, so
    // `a\nb\n` gives `b`.
    if (m >= until)
      std::cout << "move " << m << " "
                << monkey.History().substr(monkey.History().rfind('\n', monkey.History().size() - 2) + 1);
  }
  std::cout << monkey.History() << "\n";
  std::cout << game.State().Dump() << "\n";
  std::cout << game.driver().Execute("nodes").Dump() << "\n";
  std::cout << game.driver().Execute("back").Dump() << "\n";
  std::cout << game.driver().Execute("wait 1").Dump() << "\n";
  std::cout << game.State().Dump() << "\n";
  std::cout << game.driver().Execute("tap close").Dump() << "\n";
  std::cout << game.driver().Execute("wait 1").Dump() << "\n";
  std::cout << game.State().Dump() << "\n";
  game.driver().Execute("shot /tmp/scratch.png");
  // At most 100 spells of 0.3 seconds, ended early by the first command that fails.
  for (int i = 0; i < 100; ++i) {
    Json a = game.driver().Execute("play 0.3");
    for (UIScreen* sc : game.app().scenes().root().FindAllInChildren<UIScreen>()) {
      const Node* body = sc->node().Find("body");
      if (sc->IsShown())
        std::cout << "P " << i << " " << game.clock().RealSeconds() << " " << TypeName(typeid(*sc)) << " anim "
                  << sc->isAnimating() << " hiding " << sc->isHiding() << " scale " << (body ? body->scale().x : 0)
                  << "\n";
    }
    if (!a["ok"].AsBool()) {
      std::cout << a.Dump() << "\n";
      break;
    }
  }
  std::cout << game.State().Dump() << "\n";
  std::cout << game.driver().Execute("nodes").Dump() << "\n";
  game.driver().Execute("shot /tmp/scratch2.png");
  std::cout << "enabled " << game.app().input().enabled() << " scale " << game.app().time().timeScale() << "\n";
  for (UIScreen* sc : game.app().scenes().root().FindAllInChildren<UIScreen>()) {
    const CanvasGroup* r = sc->node().Get<CanvasGroup>();
    const Node* body = sc->node().Find("body");
    const CanvasGroup* g = body ? body->Get<CanvasGroup>() : nullptr;
    std::cout << TypeName(typeid(*sc)) << " shown " << sc->IsShown() << " anim " << sc->isAnimating() << " hiding "
              << sc->isHiding();
    // The three values are printed without gaps: `110` is alpha 1, interactable, and not blocking
    // raycasts.
    if (r) std::cout << " root " << r->alpha() << r->interactable() << r->blocksRaycasts();
    if (g) std::cout << " body " << g->alpha() << g->interactable() << g->blocksRaycasts();
    if (body) std::cout << " scale " << body->scale().x;
    std::cout << "\n";
  }
  {
    const Sight sight(game.app());
    const auto* item = sight.Find("cancel");
    if (item) {
      // Asks what a tap on the middle of `cancel` would meet, which shows whether another node
      // covers it.
      auto t = game.app().input().TargetAt(item->rect.center());
      std::cout << "hit " << (t.hit ? t.hit->Path() : "none") << " control " << (t.control ? t.control->Path() : "none")
                << " " << t.interactable << "\n";
    }
  }
}
}  // namespace qf::game
