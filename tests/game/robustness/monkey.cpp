#include "game/robustness/monkey.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"

namespace qf::game {
namespace {

constexpr std::size_t kHistoryLength = 40;
/// What opens the screens that a tap anywhere seldom finds: the offer wall, the inbox, the bonus advert, the
/// floating reward, the trader once the town has been dragged to him, and the starter event's balloon, with the
/// event's screens behind it.
constexpr const char* kWaysIn[] = {
    "offerwallButton",      "inboxButton",  "bonusVideoAdBalloon", "watchAdvert",
    "floatingReward/catch", "trader/trade", "tradeBalloon",        "eventBalloon_event_local"};
/// The stand-ins' pages over the game, which are no screens of its own.
constexpr const char* kPages[] = {"OfferWall",        "houseAdvert", "PurchaseSheet",  "SignInSheet",
                                  "SocialLoginSheet", "ReviewSheet", "CredentialSheet"};

}  // namespace

Monkey::Monkey(TestGame& game, std::uint64_t seed, std::vector<std::string> waysIn)
    : m_game(game), m_random(seed), m_waysIn(kWaysIn, kWaysIn + std::size(kWaysIn)) {
  m_waysIn.insert(m_waysIn.end(), waysIn.begin(), waysIn.end());
}

void Monkey::Play(int moves) {
  for (int move = 0; move < moves; ++move) {
    Move();
    if (m_game.app().isQuitRequested()) Reopen(false);
    Note();
  }
}

void Monkey::Note() {
  const Json state = m_game.driver().Execute("state");
  if (!state["ok"].AsBool()) return;
  if (state["screens"].AsArray().empty()) {
    met.insert(Format("{0} {1}", state["content"].AsString(), state["stage"].AsString()));
  }
  for (const Json& screen : state["screens"].AsArray()) met.insert(screen.AsString());
  for (const char* page : kPages) {
    if (const Node* shown = m_game.app().scenes().root().Find(page); shown && shown->isActive()) met.insert(page);
  }
}

std::string Monkey::History() const {
  std::string lines;
  for (const std::string& move : m_history) lines += move + "\n";
  return lines;
}

void Monkey::Move() {
  const int width = m_game.app().settings().windowWidth;
  const int height = m_game.app().settings().windowHeight;
  const auto x = [&] { return m_random.Range(0, width); };
  const auto y = [&] { return m_random.Range(0, height); };

  const int roll = m_random.Range(0, 100);
  if (roll < 6) {
    // Fails when that one does not show, which is a move too.
    Do(Format("tap {0}", m_waysIn[m_random.Range(0, static_cast<int>(m_waysIn.size()))]));
  } else if (roll < 45) {
    const std::string control = AnyControl();
    Do(control.empty() ? Format("tap {0} {1}", x(), y()) : control);
  } else if (roll < 60) {
    Do(Format("tap {0} {1}", x(), y()));
  } else if (roll < 70) {
    Do(Format("drag {0} {1} {2} {3}", x(), y(), x(), y()));
  } else if (roll < 77) {
    Do("back");
  } else if (roll < 89) {
    Do(Format("wait {0}", m_random.Range(1, 40) / 10.0));
  } else if (roll < 91) {
    // Now and then a spell of real play, so that chance also meets the later screens and stages.
    Do(Format("play {0}", m_random.Range(10, 60)));
  } else if (roll < 95) {
    // From a moment to a long night away.
    const int seconds[] = {1, 30, 600, 7200, 40000};
    Do(Format("away {0}", seconds[m_random.Range(0, 5)]));
  } else {
    Reopen(roll >= 98);
  }
}

void Monkey::Do(const std::string& command) {
  m_history.push_back(command);
  if (m_history.size() > kHistoryLength) m_history.pop_front();
  // A tap on a control that has just gone, or a drag off the window, may fail: the game must not care.
  std::ignore = m_game.driver().Execute(command);
}

std::string Monkey::AnyControl() {
  const Json answer = m_game.driver().Execute("nodes");
  if (!answer["ok"].AsBool()) return {};
  std::vector<const Json*> controls;
  for (const Json& node : answer["nodes"].AsArray()) {
    if (node["tappable"].AsBool()) controls.push_back(&node);
  }
  if (controls.empty()) return {};
  const Json& chosen = *controls[m_random.Range(0, static_cast<int>(controls.size()))];
  const auto& rect = chosen["rect"].AsArray();
  return Format("tap {0} {1}", std::round(rect[0].AsDouble() + rect[2].AsDouble() / 2),
                std::round(rect[1].AsDouble() + rect[3].AsDouble() / 2));
}

void Monkey::Reopen(bool kill) {
  m_history.push_back(kill ? "(killed)" : "(quit)");
  ++restarts;
  if (kill) {
    m_game.Kill();
  } else {
    m_game.Quit();
  }
  try {
    m_game.Start();
  } catch (const Error& error) {
    throw Error(Format("The game does not start again: {0}\nafter\n{1}", error.what(), History()));
  }
}

}  // namespace qf::game
