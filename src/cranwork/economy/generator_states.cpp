/*
 * Runs the timed part of the production cycle. `ProduceState` waits for one cycle and then hands
 * over to `WaitToCollect`, while `AutoCollectState` loops and has the generator collect at the end
 * of each period. Both restart through `SubscribeToTimerService`, which drops the old subscription
 * before it changes the times.
 */
#include "cranwork/economy/generator_states.h"

#include <cmath>

#include "cranwork/economy/generator.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void TimedGeneratorState::Exit() {
  _running = false;
  _timerService.Unsubscribe(*this);
}

void TimedGeneratorState::SubscribeToTimerService(Millis start, Millis duration) {
  _timerService.Unsubscribe(*this);
  _timerSubscription.SetInitialTimestamp(start);
  _timerSubscription.SetDuration(duration);
  _running = true;
  _progress = 0;
  _timerService.Subscribe(*this);
}

void ProduceState::RefreshTimer() {
  SubscribeToTimerService(_baseCollectorEntity.baseCollectorEntitySavedData().timeStarted(),
                          _baseCollectorEntity.duration());
}

void ProduceState::OnTimerEnded(std::int64_t /*count*/) {
  _progress = 1;
  _baseCollectorEntity.ChangeState(GeneratorStateType::WaitToCollect);
}

std::int64_t AutoCollectState::collectMultiplier() const {
  constexpr Millis kInterval = GeneratorBalanceData::MIN_UPDATE_INTERVAL;
  const Millis cycle = _generatorEntity.duration();
  // Guards the division below; without a duration there is no cycle to pay.
  if (cycle <= 0) return 0;
  // Rounds up: with an interval of 500, a cycle of 200 gives (500 + 199) / 200 = 3, a period of
  // 600.
  return cycle >= kInterval ? 1 : (kInterval + cycle - 1) / cycle;
}

Millis AutoCollectState::collectDuration() const { return _generatorEntity.duration() * collectMultiplier(); }

void AutoCollectState::Enter(std::optional<GeneratorStateType> previous) {
  _canCollect = false;
  // A waiting generator has no cycle under way, so counting from its saved start would pay for the
  // wait.
  const bool wasWaiting = previous == GeneratorStateType::WaitToBuy || previous == GeneratorStateType::WaitToCollect;
  StartFrom(wasWaiting ? _timerService.timestamp() : _generatorEntity.generatorEntitySavedData().timeStarted());
}

void AutoCollectState::RefreshTimer() { StartFrom(_generatorEntity.generatorEntitySavedData().timeStarted()); }

void AutoCollectState::StartFrom(Millis start) {
  _cyclesPerPeriod = static_cast<float>(collectMultiplier());
  SubscribeToTimerService(start, collectDuration());
}

void AutoCollectState::UpdateProgression(float fraction) {
  // The bar runs once for each cycle, however many are paid together.
  _progress = _cyclesPerPeriod > 1 ? std::fmod(_cyclesPerPeriod * fraction, 1.0f) : fraction;
}

void AutoCollectState::OnTimerEnded(std::int64_t count) {
  // Declared before `collecting`, so the generator, which owns this state, outlives the reset of
  // `_canCollect`.
  const auto generator = SharedFrom(&_generatorEntity);
  _canCollect = true;
  const Subscription collecting([this] { _canCollect = false; });
  generator->Collect(SaturatingMultiply(count, collectMultiplier()));
}

}  // namespace qf::cranwork
