/*
 * Plays the game through the driver by looking at what is in sight and tapping it. ReachTown gets
 * past the consent, the loading and the opening story; Player then repeats Act until the time or
 * the stage asked for is reached. Act deals with whatever stands on top first: adverts, buttons
 * over everything, a lesson, then an open screen, a fight or the town. The driver's advancing
 * signal counts the seconds, and limits on them turn a game that gets nowhere into an Error saying
 * what blocked it.
 */
#include "game/app/drive/player.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/drive/driver.h"
#include "engine/drive/sight.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/app/drive/player_moves.h"
#include "game/app/drive/screen_faults.h"
#include "game/app/quillfens_main.h"
#include "game/model/scene_names.h"
#include "game/services/entity_lookups.h"
#include "game/story/pp_controller.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "vendors/adverts.h"

namespace qf::game {
namespace {

constexpr const char* kConsentButton = "acceptConsent";
constexpr const char* kHouseAdvert = "houseAdvert";

// In seconds of play.
constexpr double kGlance = 0.2;
// A fight is looked at up to 20 times a second, against 5 for a plain glance.
constexpr double kGlanceInFight = 0.05;
constexpr double kSettling = 1;
constexpr double kRestWhenOutOfReach = 3;
constexpr double kPlayBetweenAbsences = 20;
constexpr double kLongestWithoutGoal = 900;

constexpr double kShortestAbsence = 60;
constexpr double kLongestAbsence = 8 * 3600;
constexpr int kMostDrags = 24;

bool IsTownReady(const Scenes& scenes) {
  const auto* main = scenes.Find<QuillfensMain>();
  // A ready stage is not enough: while a scene loads or the loading screen exists, the answer
  // stays no.
  return main && main->isStageReady() && !scenes.isLoading() && !scenes.Find<LoadingScreen>();
}

/// The consent, or the question before a download, which is the one popup that names a size.
const char* ButtonToAccept(const Scenes& scenes) {
  if (scenes.currentName() == kSplashScene) return kConsentButton;
  const auto* popup = scenes.Find<LoadingScreenPopup>();
  // A popup without a bottom message gives null, and ReachTown then throws with that popup's text.
  return popup && !popup->data().bottomMessage.empty() ? "confirm" : nullptr;
}

bool TapIfAnswered(Driver& driver, const Sight& sight, const Sight::Item* item) {
  // Null is accepted, so the result of a failed Find can be passed straight in. The tappable test
  // must come first, because the point is dereferenced without a check of its own.
  if (!item || !sight.IsTappable(*item)) return false;
  driver.Tap(*sight.ReachablePoint(*item));
  return true;
}

/// An advert that chance began stands over everything: it is watched to its reward, and then closed, as a person
/// does. Answers whether one is shown.
bool WatchAdvert(Driver& driver) {
  const Node* advert = driver.app().scenes().root().Find(kHouseAdvert);
  if (!advert || !advert->isActive()) return false;
  const Node* countdown = advert->Find("countdown");
  const Text* said = countdown ? countdown->Get<Text>() : nullptr;
  const Sight sight(driver.app());
  // Close is tapped once the countdown shows the earned text. Until then a glance passes, and the
  // answer is true either way, so Act does nothing else under an advert.
  if (!said || said->text() != vendors::HouseAdverts::kEarnedText ||
      !TapIfAnswered(driver, sight, sight.Find(Format("{0}/close", kHouseAdvert)))) {
    driver.Wait(kGlance);
  }
  return true;
}

bool TapButtonOverAll(Driver& driver) {
  const Sight sight(driver.app());
  // Stops at the first button that takes the tap, as what was seen before a tap may no longer hold
  // after it.
  return std::ranges::any_of(ButtonsOverAll(),
                             [&](std::string_view path) { return TapIfAnswered(driver, sight, sight.Find(path)); });
}

bool IsStoryDue(const Scenes& scenes) {
  const auto* story = scenes.container().TryResolve<IStoryActivity>();
  // A queued sequence counts too, so a gap between two sequences is not taken for the end of the
  // story.
  return story && (story->IsPlaying() || story->HasQueuedSequences());
}

/// None while the game loads, and between two stages.
const cranwork::Stage* CurrentStage(const Scenes& scenes) {
  const auto* content = scenes.container().TryResolve<cranwork::Content>();
  return content ? content->currentStage().get() : nullptr;
}

}  // namespace

void ReachTown(Driver& driver) {
  const Scenes& scenes = driver.app().scenes();
  driver.WaitUntil("town", [&] {
    if (const char* path = ButtonToAccept(scenes)) {
      const Sight sight(driver.app());
      // The result is ignored: a button that cannot be tapped yet is tried again when the
      // condition is next evaluated.
      TapIfAnswered(driver, sight, sight.Find(path));
    } else if (const auto* popup = scenes.Find<LoadingScreenPopup>()) {
      throw Error(Format("{0}: {1}", popup->data().title, popup->data().topMessage));
    }
    return IsTownReady(scenes);
  });
  if (!IsStoryDue(scenes)) return;
  // A round that taps answers false at once, so the story is judged in a later round, when the tap
  // has had its effect.
  driver.WaitUntil("the end of the opening scene", [&] { return !TapButtonOverAll(driver) && !IsStoryDue(scenes); });
  // Lets the story's fade run out, with a glance to spare, before the town is handed over.
  driver.Wait(PPController::kFadeSeconds + kGlance);
}

Player::Player(Driver& driver, Looks* looks) : m_driver(driver), m_looks(looks) {
  // The callback holds this, so the subscription must end with the player; the driver lives on and
  // serves later commands.
  m_lifetime += driver.advancing().Subscribe([this](double seconds) { m_seconds += seconds; });
}

void Player::PlayFor(double seconds) {
  while (m_seconds < seconds) Act();
}

void Player::PlayUntilStage(int number) {
  const Scenes& scenes = m_driver.app().scenes();
  std::pair<int, int> reached;
  double lastGoal = 0;
  double lastAbsence = 0;
  double absence = kShortestAbsence;
  // Act stands in the loop's header so that continue, taken while there is no stage, still plays
  // on.
  for (;; Act()) {
    const cranwork::Stage* stage = CurrentStage(scenes);
    if (!stage) continue;
    // A stage whose id yields no number counts as 0.
    const std::pair now{TryParseStageNumber(*stage).value_or(0), stage->stageSavedData().GetNumberOfCompletedGoals()};
    if (now.first >= number) return ReachTown(m_driver);

    // exchange stores the new pair and returns the old one. Going from {2, 3} to {2, 4} is
    // progress: both timers restart and the next absence is the shortest again.
    if (std::exchange(reached, now) != now) {
      lastGoal = lastAbsence = secondsPlayed();
      absence = kShortestAbsence;
    }
    if (secondsPlayed() - lastGoal > kLongestWithoutGoal) throw Error("stuck: " + DescribePlight());
    // The town must have taken input within the last second, so the player does not leave from a
    // long loading or a screen that stays open.
    if (secondsPlayed() - lastAbsence > kPlayBetweenAbsences && secondsPlayed() - m_lastInTown < 1) {
      GoAway(absence);
      lastAbsence = secondsPlayed();
      // Without progress the absences double: 60, 120, 240 and so on up to 15360 seconds, then
      // 28800, where they stay.
      absence = std::min(absence * 2, kLongestAbsence);
    }
  }
}

void Player::Act() {
  Application& app = m_driver.app();
  if (app.isQuitRequested()) throw Error("the game has quit");
  // MoveInTown alone renews m_lastInTown, so a screen or lesson that never lets go runs into this
  // limit even while its buttons are being tapped.
  if (secondsPlayed() - m_lastInTown > Driver::kPatienceSeconds) throw Error("stuck: " + DescribePlight());
  if (!IsTownReady(app.scenes())) return ReachTown(m_driver);

  if (WatchAdvert(m_driver) || TapButtonOverAll(m_driver)) return;
  // A step that waits under a screen lets that screen be used first.
  if (const auto* pointer = app.scenes().container().TryResolve<TutorialPointer>();
      pointer && pointer->target() && !pointer->isCovered()) {
    // A lesson lets nothing else be tapped; while its scene plays, it is watched first, as a player does.
    const auto* story = app.scenes().container().TryResolve<IStoryActivity>();
    if ((story && story->IsPlaying()) || !Press(pointer->target()->node())) m_driver.Wait(kGlance);
    return;
  }
  UIScreen* screen = app.scenes().container().Resolve<ScreenManager>().GetLastScreen();
  // A fight is considered when no screen is open. A move without a button means the fight is on
  // but there is nothing to tap, so it is just watched.
  if (const auto move = screen ? std::nullopt : MoveInFight(app.scenes().container())) {
    if (const cranwork::Stage* stage = CurrentStage(app.scenes())) LookOver("the fight of " + stage->instanceId());
    if (move->button) {
      const Sight sight(app);
      TapIfAnswered(m_driver, sight, sight.Find(*move->button));
    }
    return m_driver.Wait(kGlanceInFight);
  }
  // False means that no button was pressed; the wait then lets time pass, without which the loops
  // around Act could spin at the same second.
  if (!(screen ? GetThrough(*screen) : MoveInTown())) m_driver.Wait(kGlance);
}

bool Player::GetThrough(UIScreen& screen) {
  if (screen.isAnimating()) return false;
  LookOver(TypeName(typeid(screen)));
  // What it chose may lie further down a list. Pressing it plays on, so what is in sight is looked at afterwards.
  const Handle<UIScreen> shown(&screen);
  // The press can drag and let time pass, and the screen may be gone afterwards. The handle
  // notices this, where the plain reference would be read after its object's end.
  if (const Node* chosen = ChosenWayThrough(screen, m_driver.app().scenes().container()); chosen && Press(*chosen)) {
    return true;
  }
  if (!shown) return false;
  const Sight sight(m_driver.app());
  // The order of the names decides, not the order of the items in sight. The item must lie within
  // this screen, because another node may bear the same name.
  for (const std::string_view name : WaysThrough(TypeName(typeid(screen)))) {
    for (const Sight::Item& item : sight.items()) {
      if (item.node->name() == name && item.node->IsWithin(screen.node()) && TapIfAnswered(m_driver, sight, &item)) {
        return true;
      }
    }
  }
  // Last resort when nothing could be tapped. The answer is still false, so Act waits a glance
  // before looking again.
  if (screen.AllowHideUsingEscape()) m_driver.Back();
  return false;
}

bool Player::MoveInTown() {
  Application& app = m_driver.app();
  Container& scene = app.scenes().container();
  if (!CurrentStage(app.scenes()) || !app.input().enabled() || scene.Resolve<FeedbackManager>().IsPlaying()) {
    return false;
  }
  // Set before a move is sought: a town that takes input counts as reached even when it offers
  // nothing to do.
  m_lastInTown = secondsPlayed();
  LookOver("the town of " + CurrentStage(app.scenes())->instanceId());
  // Makes at most one attempt per call, at the first move that is not resting. A button out of
  // reach at 100 s is left alone until 103 s, so the next call gets to the moves after it.
  for (const Move& move : MovesInTown(scene)) {
    double& restingUntil = m_restingUntil[move.button->Path()];
    if (restingUntil > secondsPlayed()) continue;
    const bool pressed = Press(*move.button);
    restingUntil = secondsPlayed() + (pressed ? move.rest : kRestWhenOutOfReach);
    return pressed;
  }
  return false;
}

bool Player::Press(const Node& button) {
  const Handle<const Node> target(&button);
  for (int drags = 0; target && target->isActive() && drags <= kMostDrags; ++drags) {
    // Looked at afresh in each round, because a drag shifts what is in sight. The handle ends the
    // loop if the button vanishes meanwhile.
    const Sight sight(m_driver.app());
    if (TapIfAnswered(m_driver, sight, sight.Find(*target))) return true;
    if (!DragTowards(*target)) break;
  }
  return false;
}

/// Answers whether the town has moved.
bool Player::DragTowards(const Node& node) {
  const Vec2 screen = m_driver.app().renderer().screenSize();
  const Handle<const Node> target(&node);
  const Rect seen = ScreenRect(node);
  const Vec2 before = seen.center();
  const Vec2 middle{screen.x / 2, screen.y * 0.42f};
  // Half of the way to the middle, applied on both sides of it. On a screen 1000 high with the
  // node at 700, the middle is 420 and half is -140, so the drag runs from 560 to 280 and would
  // bring the node to 420.
  Vec2 half{0, std::clamp(middle.y - before.y, -screen.y / 2, screen.y / 2) / 2};
  // Sideways only for what the edge of a view narrower than the town cuts.
  if (seen.min.x < 0 || seen.max.x > screen.x)
    half.x = std::clamp(middle.x - before.x, -screen.x / 2, screen.x / 2) / 2;
  // A shorter drag would be taken for a tap.
  if (half.length() < m_driver.app().input().dragThreshold()) return false;
  m_driver.Drag(middle - half, middle + half);
  m_driver.Wait(kGlance);
  if (!target) return false;
  const Vec2 moved = ScreenRect(*target).center() - before;
  // A shift of one unit or less counts as none, and Press gives up instead of dragging against the
  // town's edge.
  return std::abs(moved.y) > 1 || (half.x != 0 && std::abs(moved.x) > 1);
}

void Player::GoAway(double seconds) {
  m_secondsAway += seconds;
  m_driver.Away(seconds);
}

void Player::LookOver(const std::string& what) {
  if (!m_looks || !m_looks->isOn || m_looks->seen.contains(what)) return;
  // A list that a lesson or the screen itself still scrolls is looked over once it stands still.
  const double met = m_looks->metAt.try_emplace(what, secondsPlayed()).first->second;
  if (secondsPlayed() - met < kSettling) return;
  m_looks->seen.insert(what);
  // Logged, not thrown, so that the play goes on; the "look" command throws instead.
  for (const std::string& fault : FindScreenFaults(m_driver.app(), what)) LogError("{0}", fault);
}

std::string Player::DescribePlight() const {
  const Scenes& scenes = m_driver.app().scenes();
  auto* screens = scenes.container().TryResolve<ScreenManager>();
  // The first obstacle that applies is named: an open screen, a town out of reach, a finished
  // stage that does not end, and last the goals still open.
  if (const UIScreen* screen = screens ? screens->GetLastScreen() : nullptr) {
    return Format("no way through {0}", TypeName(typeid(*screen)));
  }
  const cranwork::Stage* stage = CurrentStage(scenes);
  if (!stage || secondsPlayed() - m_lastInTown > Driver::kPatienceSeconds) return "the town takes no taps";
  if (stage->CanAscend()) return Format("{0} does not end", stage->instanceId());
  std::string plight = "no goal is reached of";
  for (const auto& goal : stage->activeGoals()) {
    // An entry may be empty and is passed over.
    if (goal) plight += " " + goal->instanceId();
  }
  return plight;
}

}  // namespace qf::game
