/*
 * Sends a tappable parcel across the town at random intervals and pays a weighted random reward
 * when it is caught. FloatingRewardTerms turns settings into an offer, which the controller copies
 * at creation; it then waits for a stored server time, looks for a free line across the view and
 * starts the pointer on it. The pointer moves by tweens and reports taps and the end of a flight
 * through the callbacks given to Setup. The end of a flight draws the next time, unless a pay has
 * already drawn it, which m_nextTimeDrawn records.
 */
#include "game/adverts/floating_reward.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "cranwork/economy/currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/adverts/multiply_reward_screen.h"
#include "game/model/content_resources.h"
#include "game/model/game_signals.h"
#include "game/services/adverts.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/ui/celebration.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/over_the_town.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/layout/city_blocks.h"
#include "game/world/layout/world_generator.h"

namespace qf::game {
namespace {

constexpr const char* kSource = "HoverboardReward";

// The suffix completes the names of a row's settings, and the flag tells whether the paid table
// has the row too.
struct Row {
  const char* suffix;
  bool paid;
};
// In the free table's order; the hard currency is not sold for pearls.
constexpr Row kRows[] = {
    {"idle_currency", true}, {"soft_currency", true}, {"hard_currency", false}, {"cards", true}, {"timeskip", true}};

/// A stretch of the screen's height, in pixels from its foot.
struct Rows {
  float low = 0;
  float high = 0;
};

/// The line on which a flight that takes from `below` to `above` about it crosses none of the rows `taken`, between
/// `lowest` and `highest`: one of those offered, or else one just past a row that an offered line would meet.
std::optional<float> ClearLine(const std::vector<float>& offered, float below, float above,
                               const std::vector<Rows>& taken, float lowest, float highest) {
  constexpr float kGap = 8;
  const auto meets = [&](float line, const Rows& row) { return line + below < row.high && line + above > row.low; };
  const auto clear = [&](float line) {
    return line >= lowest && line <= highest &&
           std::ranges::none_of(taken, [&](const Rows& row) { return meets(line, row); });
  };
  // The offered lines are all tried as they stand before one is moved, and in both passes the
  // earlier line wins.
  for (const float line : offered) {
    if (clear(line)) return line;
  }
  for (const float line : offered) {
    for (const Rows& row : taken) {
      if (!meets(line, row)) continue;
      // First just above the row, then just below it. For a row from 90 to 140, with `below` -20
      // and `above` 30, these are 140 + 8 + 20 = 168 and 90 - 8 - 30 = 52. A moved line is checked
      // against all the rows again, since stepping past one may lead into another.
      for (const float moved : {row.high + kGap - below, row.low - kGap - above}) {
        if (clear(moved)) return moved;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Negative weights count as zero here and in PickFloatingReward. The two must agree, or a draw
// below this total could miss the rows.
float TotalWeight(const std::vector<FloatingRewardData>& table) {
  float total = 0;
  for (const FloatingRewardData& row : table) total += std::max(row.weight, 0.0f);
  return total;
}

float DrawBelowTotal(double unit, float total) {
  if (total <= 0) return 0;
  // Rounding to float can lift the product up to the total itself, which would pick no row;
  // nextafter gives the largest float below it. A unit of 0.25 and a total of 80 give 20.
  return std::min(static_cast<float>(unit * total), std::nextafter(total, 0.0f));
}

// Walks the running sum until it passes the draw. With weights 50, 0 and 30, a draw of 49 takes
// the first row and a draw of 50 the third, so a row of weight zero is passed over. The result
// points into the table, which must outlive it.
const FloatingRewardData* PickFloatingReward(const std::vector<FloatingRewardData>& table, float draw) {
  float sum = 0;
  for (const FloatingRewardData& row : table) {
    sum += std::max(row.weight, 0.0f);
    if (draw < sum) return &row;
  }
  return nullptr;
}

// The pointer.

void FloatingRewardPointer::Describe(Fields& f) {
  f("m_duration", m_duration);
  f("m_amplitude", m_amplitude);
  f("m_interval", m_interval);
  f("m_button", m_button);
  f("m_gfxTrail", m_gfxTrail);
}

void FloatingRewardPointer::OnCreated() {
  // The starting scale and the trail's place are kept because flights change them: Show mirrors
  // the node and DetachTrail moves the trail elsewhere.
  m_initialScale = node().scale();
  if (m_gfxTrail) {
    m_initialTrailPosition = m_gfxTrail->position();
    m_initialTrailScale = m_gfxTrail->scale();
  }
  lifetime() += m_button->onClick().Subscribe([this] {
    if (m_onClickCallback) m_onClickCallback();
  });
}

void FloatingRewardPointer::Setup(std::function<void()> onClick, std::function<void()> onComplete) {
  m_onClickCallback = std::move(onClick);
  m_onComplete = std::move(onComplete);
}

void FloatingRewardPointer::KillTweens() {
  for (const Tween& tween : m_tweens) tween.Kill();
  m_tweens.clear();
}

void FloatingRewardPointer::SetTweensPaused(bool paused) {
  for (const Tween& tween : m_tweens) tween.SetPaused(paused);
}

// A flight under way keeps the tweens it started with; duration and interval count from the next
// Show.
void FloatingRewardPointer::SetMotion(float duration, float amplitude, float interval) {
  m_duration = duration;
  m_amplitude = amplitude;
  m_interval = interval;
}

// Takes points relative to the parent node. A path with almost no horizontal run is refused before
// anything changes, since the horizontal tween is the one that ends a flight.
void FloatingRewardPointer::Show(Vec2 from, Vec2 to) {
  if (std::abs(from.x - to.x) < 0.01f) return;
  const Vec2 travel = to - from;
  const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y);
  const Vec2 direction = length < 0.00001f ? Vec2{} : travel / length;
  // Points against the flight; Hide uses it to choose the side of the tilt.
  m_direction = direction * -1.0f;
  // Both ends move outwards by half the button's width, so that it enters and leaves in full. From
  // 500 to -500 with a button 100 wide at scale 1, it flies from 550 to -550.
  const float halfWidth = m_button ? m_button->node().placement().sizeDelta.x * 0.5f * std::abs(node().scale().x) : 0;
  m_from = from - direction * halfWidth;
  m_to = to + direction * halfWidth;
  // It faces where it goes.
  node().SetScale({-m_initialScale.x * (direction.x < 0 ? -1.0f : 1.0f), m_initialScale.y});
  // Hide and Stop turn taps off, so each flight has to turn them on again.
  m_button->SetInteractable(true);
  if (m_gfxTrail) {
    // Back from where the last flight left it, and started again.
    m_gfxTrail->SetActive(false);
    // After a caught flight the trail hangs on the pointer's parent. It must come back first, as
    // the position set below is relative to this node.
    if (m_gfxTrail->parent() != &node()) m_gfxTrail->SetParent(node());
    m_gfxTrail->SetScale(m_initialTrailScale);
    m_gfxTrail->SetRotation(0);
    m_gfxTrail->SetPosition(m_initialTrailPosition);
    m_gfxTrail->SetActive(true);
  }
  KillTweens();
  node().SetRotation(0);
  node().SetPosition(m_from);
  m_tweens.push_back(
      TweenPositionX(node(), m_to.x, m_duration).SetEase(Ease::Linear).OnComplete(lifetime().Guard([this] {
        OnShowComplete();
      })));
  // The bob has no end of its own; OnShowComplete, Hide and Stop kill it along with the crossing.
  m_tweens.push_back(TweenPositionY(node(), m_from.y + m_amplitude, m_interval)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(Tween::kForever, LoopType::Yoyo));
  m_isPlaying = true;
  m_isPaused = false;
  node().SetActive(true);
}

// Caught, it speeds up as it leaves, where the crossing keeps one pace: each has its own curve.
void FloatingRewardPointer::Hide() {
  // m_isPlaying stays true until the exit is over, which keeps the controller from starting
  // another flight meanwhile.
  m_button->SetInteractable(false);
  KillTweens();
  const float span = m_to.x - m_from.x;
  // The share of the crossing still ahead: caught at 0 on the way from 550 to -550, it is -550 /
  // -1100 = 0.5, and the exit takes 0.25 seconds. A position already past the end gives a negative
  // share, which counts as zero.
  const float left = span == 0 ? 0 : (m_to.x - node().position().x) / span;
  m_tweens.push_back(TweenPositionX(node(), m_to.x, std::max(left, 0.0f) * 0.5f)
                         .SetDelay(0.3f)
                         .SetEase(Ease::InQuad)
                         .OnComplete(lifetime().Guard([this] { OnHideComplete(); })));
  // Leans by 11 degrees, negative when flying left and positive when flying right. It starts just
  // before the exit does.
  m_tweens.push_back(TweenRotation(node(), 11 * -m_direction.x, 0.2f).SetDelay(0.28f));
  // The tap had paused the flight; the new tweens run, so the flag has to follow.
  m_isPaused = false;
}

void FloatingRewardPointer::OnShowComplete() {
  KillTweens();
  // The state is cleared before the callback, which therefore finds the pointer idle.
  m_isPlaying = false;
  m_isPaused = false;
  node().SetActive(false);
  if (m_onComplete) m_onComplete();
}

void FloatingRewardPointer::OnHideComplete() {
  KillTweens();
  m_isPlaying = false;
  m_isPaused = false;
  // Before the node is switched off, as a trail still under it would vanish with it.
  DetachTrail();
  node().SetActive(false);
  node().SetRotation(0);
  if (m_onComplete) m_onComplete();
}

// The trail stays in the town where the caught parcel left it, drawn as it was, and its last sparks die out there.
void FloatingRewardPointer::DetachTrail() {
  if (!m_gfxTrail || !node().parent() || m_gfxTrail->parent() != &node()) return;
  auto* sparks = m_gfxTrail->Get<Particles>();
  // Layer and order are read while the trail still hangs here, and set again after the move.
  const std::string layer = sparks ? sparks->sortingLayer() : "";
  const auto* canvas = node().Get<Canvas>();
  const int order = canvas ? canvas->sortingOrder() : 0;
  m_gfxTrail->SetParentInPlace(*node().parent());
  if (!sparks) return;
  sparks->SetSortingLayer(layer);
  sparks->SetSortingOrder(order);
  sparks->Stop();
}

// False during the exit too: the flight still counts as playing then, but its button is off.
bool FloatingRewardPointer::IsTappable() const { return m_isPlaying && !m_isPaused && m_button->interactable(); }

void FloatingRewardPointer::Pause() {
  if (!m_isPlaying || m_isPaused) return;
  m_isPaused = true;
  SetTweensPaused(true);
}

void FloatingRewardPointer::Resume() {
  if (!m_isPlaying || !m_isPaused) return;
  m_isPaused = false;
  SetTweensPaused(false);
}

// Drops the flight without calling m_onComplete, so no next time is drawn.
void FloatingRewardPointer::Stop() {
  m_button->SetInteractable(false);
  m_isPlaying = false;
  m_isPaused = false;
  KillTweens();
}

// The controller.

void FloatingRewardController::Describe(Fields& f) {
  f("m_floatingRewardPointerTemplate", m_floatingRewardPointerTemplate);
  f("m_worldGenerator", m_worldGenerator);
  f("m_pardelCamera", m_pardelCamera);
}

bool FloatingRewardTerms::IsUnlocked() const {
  const auto* resources = m_contentResources->GetContentResources(m_content->contentData().id());
  // The index saved on the device goes before the content's own, which serves only as the default.
  // It counts from 0, so the default unlock stage of 3 opens at index 2.
  const int stageIndex = app().preferences().GetInt(FloatingRewardController::MAIN_CURRENT_STAGE_INDEX_KEY,
                                                    m_content->currentStageIndex());
  return m_settingsReader->Get("hoverboard_reward_enabled", true) && resources && resources->floatingRewardEnabled() &&
         stageIndex + 1 >= m_settingsReader->Get("hoverboard_reward_unlock_stage", 3);
}

FloatingRewardOffer FloatingRewardTerms::Read() const {
  FloatingRewardOffer offer;
  offer.minTime = m_settingsReader->Get("hoverboard_reward_min_time", 0.0f);
  // Keeps the range from running backwards: a minimum of 300 with a maximum of 120 becomes 300 to
  // 300.
  offer.maxTime = std::max(m_settingsReader->Get("hoverboard_reward_max_time", 0.0f), offer.minTime);
  offer.adChance = m_settingsReader->Get("hoverboard_reward_ad_chance", 0.0f);
  offer.paidChance = m_settingsReader->Get("hoverboard_paid_reward_chance", 0.0f);
  offer.paidCost = m_settingsReader->Get("hoverboard_paid_reward_cost", 0);
  offer.rewards = ReadTable(false);
  // Without a price the paid table stays empty, and a tap then falls back to the free one.
  if (offer.paidCost > 0) offer.paidRewards = ReadTable(true);
  return offer;
}

void FloatingRewardController::OnCreated() {
  const auto terms = container().Make<FloatingRewardTerms>();
  m_featureUnlocked = terms->IsUnlocked();
  if (!m_featureUnlocked || !m_floatingRewardPointerTemplate) {
    // A missing template counts as locked, so that the later calls which ask this flag do nothing.
    m_featureUnlocked = false;
    node().SetActive(false);
    return;
  }
  m_floatingRewardPointer = m_floatingRewardPointerTemplate->Instantiate<FloatingRewardPointer>(node());
  m_floatingRewardPointer->Setup(lifetime().Guard([this] { OnClickFloatingReward(); }),
                                 lifetime().Guard([this] { OnFlightEnded(); }));
  m_floatingRewardPointer->node().SetPosition({-1000, 0});
  m_floatingRewardPointer->node().SetActive(false);
  if (!m_worldGenerator) m_worldGenerator = app().scenes().Find<WorldGenerator>();

  FloatingRewardOffer offer = terms->Read();
  m_collectMinTime = offer.minTime;
  m_collectMaxTime = offer.maxTime;
  m_adChance = offer.adChance;
  m_paidChance = offer.paidChance;
  m_paidRewardCost = offer.paidCost;
  m_possiblesRewards = std::move(offer.rewards);
  m_possiblePaidRewards = std::move(offer.paidRewards);

  std::optional<Millis> stored;
  try {
    if (m_prefsManager->Has(kCollectNextTimeKey)) stored = m_prefsManager->Get<Millis>(kCollectNextTimeKey, 0);
  } catch (const ParseError&) {
    LogWarning("[FloatingRewardController] An unreadable next time is drawn again.");
  }
  if (!stored) return SetCollectNextTime();
  const Millis now = m_serverClock->CurrentServerTime();
  // A time that passed while the player was away gives ten seconds of grace: stored 1,000,000 and
  // now 1,500,000 make 1,510,000. A time still ahead is kept.
  m_collectNextTime = *stored > now ? *stored : now + 10'000;
}

// An event joins its id to the suffix from its own setting: "fair" and "cards_small" look for
// "fair_cards_small". If there is no such data, the main game's reward for the row is used, and
// null is returned when that is missing too.
std::shared_ptr<cranwork::Reward> FloatingRewardTerms::RowReward(const std::string& rewardIdKey) const {
  const std::string id = m_settingsReader->Get(rewardIdKey, "");
  if (!IsMainGame(m_content.get())) {
    const std::string suffix = m_settingsReader->Get("event_" + rewardIdKey, "");
    const std::string eventId = m_content->contentData().id() + "_" + suffix;
    // An event's own reward stands whether or not the main game's row names one.
    if (m_staticData->HasData<cranwork::RewardData>(eventId))
      return m_loader->LoadEntity<cranwork::Reward, cranwork::RewardData>(eventId);
    if (!suffix.empty() || !id.empty())
      LogError("No data of requested with Id <b>{0}</b> found in Entity Database. PLEASE FIX ME!", eventId);
  }
  // A row that names nothing is not offered, and is no fault of the data.
  if (id.empty()) return nullptr;
  if (!m_staticData->HasData<cranwork::RewardData>(id)) {
    LogError("No data of requested with Id <b>{0}</b> found in Entity Database. PLEASE FIX ME!", id);
    return nullptr;
  }
  return m_loader->LoadEntity<cranwork::Reward, cranwork::RewardData>(id);
}

std::vector<FloatingRewardData> FloatingRewardTerms::ReadTable(bool paid) const {
  const std::string prefix = IsMainGame(m_content.get()) ? "" : "event_";
  const std::string table = Format("hoverboard{0}_reward_", paid ? "_paid" : "");
  std::vector<FloatingRewardData> rows;
  for (const Row& row : kRows) {
    if (paid && !row.paid) continue;
    FloatingRewardData data;
    // A weight against the table's other rows, not a percentage, so the rows need not add up to
    // 100.
    data.weight = static_cast<float>(m_settingsReader->Get(prefix + table + row.suffix + "_chance", 0));
    data.multiplier = m_settingsReader->Get(prefix + table + row.suffix + "_multiplier", 1.0f);
    // Both tables pay the free table's rewards.
    data.reward = RowReward(std::string("hoverboard_reward_") + row.suffix + "_id");
    // The row stays in the table but cannot be drawn, and its share passes to the others: of
    // weights 60 and 40, losing the second leaves the first with every draw.
    if (!data.reward) data.weight = 0;
    rows.push_back(std::move(data));
  }
  return rows;
}

void FloatingRewardController::OnEnabled() {
  // A boss fight ends the flight outright, while a hero moment below only hides and holds it, to
  // go on from the same place.
  m_whileEnabled += m_signalBus->Subscribe<OnBossFightStartSignal>([this](const OnBossFightStartSignal&) {
    if (m_floatingRewardPointer) m_floatingRewardPointer->Stop();
    node().SetActive(false);
  });
  m_whileEnabled += m_signalBus->Subscribe<OnHeroMomentSignal>(
      [this](const OnHeroMomentSignal& moment) { SetFloatingRewardActive(!moment.running); });
}

void FloatingRewardController::SetFloatingRewardActive(bool value) {
  if (!m_featureUnlocked || !m_floatingRewardPointer) return;
  value ? m_floatingRewardPointer->Resume() : m_floatingRewardPointer->Pause();
  // An idle one stays off.
  m_floatingRewardPointer->node().SetActive(value && m_floatingRewardPointer->IsPlaying());
}

bool FloatingRewardController::MayDisturbTheWorld() const { return !m_overTheTown->Anything(); }

void FloatingRewardController::OnFrame() {
  const std::int64_t frame = app().time().frameCount();
  // The checks run once in UPDATE_FRAME_INTERVAL frames; the tweens move the parcel in between.
  if (!m_floatingRewardPointer || frame < m_nextUpdateFrame) return;
  m_nextUpdateFrame = frame + UPDATE_FRAME_INTERVAL;
  FloatingRewardPointer& pointer = *m_floatingRewardPointer;
  if (!MayDisturbTheWorld()) return pointer.Pause();
  // Asked before the time, so that a second flight does not start over the first. It also lets a
  // tapped flight go on when its offer was left without collecting and the town is clear again.
  if (pointer.IsPlaying()) return pointer.Resume();
  if (m_collectNextTime - m_serverClock->CurrentServerTime() <= 0) ShowFloatingReward();
}

void FloatingRewardController::SetCollectNextTime(bool withPay) {
  // With a range of 60 to 180 seconds, a draw of 0.25 gives 60 + 0.25 * 120 = 90 seconds.
  const float seconds =
      m_collectMinTime + static_cast<float>(app().random().NextDouble()) * (m_collectMaxTime - m_collectMinTime);
  m_collectNextTime = m_serverClock->CurrentServerTime() + static_cast<Millis>(seconds * 1000);
  // A pay is written at once, with its next wait: a kill keeps both.
  m_prefsManager->Set(kCollectNextTimeKey, m_collectNextTime, withPay);
}

void FloatingRewardController::OnFlightEnded() {
  // The flag is used up here: after a pay the time already drawn stands, and a flight that was
  // missed or had nothing to pay draws a new one.
  if (!std::exchange(m_nextTimeDrawn, false)) SetCollectNextTime();
}

void FloatingRewardController::ShowFloatingReward() {
  const Camera* camera = app().renderer().mainCamera();
  // This and the returns below leave the due time as it is, so the next check tries again.
  if (!camera || !m_worldGenerator || !m_pardelCamera || !m_pardelCamera->CameraBounds()) return;
  // It flies along the top of a block's divisor in the middle of the view.
  std::vector<float> lines;
  for (const auto& divisor : m_worldGenerator->Divisors()) {
    if (!divisor) continue;
    const Vec2 bottom = divisor->node().worldPosition();
    const Vec2 top{bottom.x, bottom.y + divisor->Height()};
    // The divisor's foot must lie above the lowest fifth of the view and its top below the highest
    // fifth.
    if (camera->WorldToViewport(bottom).y > 0.2f && camera->WorldToViewport(top).y < 0.8f) {
      lines.push_back(camera->WorldToScreen(top).y);
    }
  }
  if (lines.empty()) return;
  // Clear of the town's controls, so that it never covers one that the player would tap: along such a line, or just
  // past the controls that it would meet. Where there is none, it waits for another view.
  std::vector<Rows> controls;
  for (const Button* button : m_worldGenerator->node().FindAllInChildren<Button>()) {
    // Hidden buttons cover nothing, and the parcel's own button must not block its line.
    if (!button->node().isActive() || button->node().IsWithin(node())) continue;
    const Rect rect = ScreenRect(button->node());
    controls.push_back({rect.min.y, rect.max.y});
  }
  FloatingRewardPointer& pointer = *m_floatingRewardPointer;
  const Button* shape = pointer.node().FindInChildren<Button>(Search::All);
  const Rect seen = shape ? ScreenRect(shape->node()) : Rect{};
  // The button's extent is measured from the pointer's own position, so that it holds for
  // whichever line is tried.
  const float at = ScreenPoint(pointer.node()).y;
  // The height of the bob in pixels. Taking the difference of two points cancels the camera's
  // position. It is added only to the upper side, since the tween rises from the line and returns
  // to it.
  const float bob = camera->WorldToScreen({0, pointer.amplitude()}).y - camera->WorldToScreen({0, 0}).y;
  const float height = app().renderer().screenSize().y;
  const std::optional<float> line =
      ClearLine(lines, seen.min.y - at, seen.max.y - at + std::max(bob, 0.0f), controls, 0.2f * height, 0.8f * height);
  if (!line) return;
  const float y = camera->ScreenToWorld({0, *line}).y;
  const Rect& bounds = *m_pardelCamera->CameraBounds();
  Vec2 from{bounds.center().x + bounds.size().x / 2, y};
  Vec2 to{bounds.center().x - bounds.size().x / 2, y};
  if (app().lookRandom().Range(0, 2) == 1) std::swap(from, to);
  // The same case that Show would refuse, caught before the start is reported to analytics.
  if (std::abs(from.x - to.x) <= 0.01f) return;
  m_nextTimeDrawn = false;
  m_analytics->SendUIEvent(*m_content, "hoverboard_started", kSource, m_content->contentData().id());
  // The pointer hangs on this node, so the world points are made relative to it.
  const Vec2 origin = node().worldPosition();
  m_floatingRewardPointer->Show(from - origin, to - origin);
}

void FloatingRewardController::Hide() {
  if (m_floatingRewardPointer) m_floatingRewardPointer->Hide();
}

void FloatingRewardController::OnClickFloatingReward() {
  FloatingRewardPointer& pointer = *m_floatingRewardPointer;
  // The first tap pauses the flight, so a second one ends here and cannot draw another reward.
  if (pointer.IsPaused() || !pointer.IsPlaying()) return;
  pointer.Pause();
  m_analytics->SendUIEvent(*m_content, "hoverboard_tapped", kSource, m_content->contentData().id());

  // One draw decides both questions. With a paid chance of 10 and an advert chance of 40, up to
  // 0.10 is paid, up to 0.40 is an advert and the rest pays at once. If the paid offer is not
  // possible, its share is judged by the advert chance alone.
  const double r = app().random().NextDouble();
  const bool paid = r <= m_paidChance / 100 && m_paidRewardCost >= 1 && !m_possiblePaidRewards.empty();
  const std::vector<FloatingRewardData>& table = paid ? m_possiblePaidRewards : m_possiblesRewards;
  // The draw stays below the total, so that it always lands on a row; a table without weights picks none.
  const float total = TotalWeight(table);
  const FloatingRewardData* row =
      total > 0 ? PickFloatingReward(table, DrawBelowTotal(app().random().NextDouble(), total)) : nullptr;
  std::optional<cranwork::CurrencyAmount> won;
  if (row && row->reward) {
    try {
      // Seed 0, as every preview: the first amount only.
      const auto amounts = row->reward->CalculateRewards(0);
      if (!amounts.empty() && amounts.front().currencyAmount > 0) won = amounts.front();
    } catch (const std::exception& failed) {
      LogError("[FloatingRewardController] {0}", failed.what());
    }
  }
  if (!won) {
    // Nothing to pay: it only goes away.
    return Hide();
  }
  const bool offered = paid || r <= m_adChance / 100;
  if (offered) {
    m_screens->Open<MultiplyRewardScreen>({.titleKey = MULTIPLY_REWARD_SCREEN_TITLE_KEY,
                                           .reward = *won,
                                           .placementId = IAdvertiseManager::kHoverboardPlacement,
                                           .multiplier = row->multiplier,
                                           .onCollectRewards = lifetime().Guard([this] {
                                             // In the write that pays.
                                             SetCollectNextTime(true);
                                             // Set before Hide, so that the end of the exit keeps
                                             // the time just drawn.
                                             m_nextTimeDrawn = true;
                                             Hide();
                                           }),
                                           .cost = paid ? m_paidRewardCost : 0});
    return;
  }
  const auto currency = m_currencyService->GetCurrentContentCurrency(won->currencyId);
  // With no such currency nothing is paid, and OnFlightEnded draws the next time.
  if (!currency) return Hide();
  // Added before the next time is stored, so that the immediate write covers the pay as well.
  currency->Add(won->currencyAmount);
  SetCollectNextTime(true);
  m_nextTimeDrawn = true;
  m_floatingTexts->Create(
      {.currencyId = currency->currencyData().id(), .amount = won->currencyAmount, .isToExplode = true});
  m_signalBus->Fire(OnAnalyticsSourceSignal{{currency->currencyData().id(), static_cast<float>(won->currencyAmount),
                                             AnalyticsItemType::HoverboardReward, ""}});
  Hide();
}

}  // namespace qf::game
