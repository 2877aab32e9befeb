/*
 * Counts the gains of one currency towards a target and announces each change. Progress lives in
 * the saved data, while the subscription lasts only for one activation. Each gain is saved first
 * and sent second, so that an event carries the new total. After `Cleanup` has dropped the
 * currency, a further activation announces progress but counts nothing.
 */
#include "cranwork/progression/milestone.h"

#include "base/numeric.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::cranwork {

void MilestoneData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_currencyId", _currencyId);
  f("_targetAmount", _targetAmount);
  f("_rewardId", _rewardId);
}

std::shared_ptr<IEntityController> MilestoneData::Create(DependencyContainer& container) const {
  return std::make_shared<Milestone>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> MilestoneData::CreateSavedData(const std::string& savedId,
                                                           DependencyContainer& container) const {
  return std::make_shared<MilestoneSavedData>(savedId, container);
}

// The sum is clamped so that an overflow does not store infinity as progress.
void MilestoneSavedData::Progress(double amount) { SetAndSave(_progress, ClampFinite(_progress + amount)); }

void MilestoneSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_progress", _progress);
}

// `data` is moved into `_data`, so the later initializers read `_data` instead. This relies on
// `_data` being declared before `_savedData` and `_targetCurrency`.
Milestone::Milestone(std::shared_ptr<const MilestoneData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _data(std::move(data)),
      _savedData(RequireSavedData<MilestoneSavedData>(*_data, container)),
      _targetCurrency(container.Resolve<CurrencyManager>().GetCurrency(_data->_currencyId)) {}

float Milestone::normalizedProgress() const {
  // Asking `canClaim` first gives exactly 1 on completion, and avoids dividing 0 by 0 when the
  // target is 0. Otherwise 30 of 120 gives 0.25.
  return canClaim() ? 1 : static_cast<float>(Clamp01(_savedData->progress() / targetProgression()));
}

void Milestone::Activate(double initialProgress) {
  // Ends an earlier activation, which would otherwise count every gain twice. The watch is taken
  // afterwards, so it follows the new activation.
  Deactivate();
  const Watch activation = _lifetime.watch();
  if (initialProgress > 0) _savedData->Progress(initialProgress);
  SendOnProgress(initialProgress);
  // A handler of the progress event may have deactivated or reactivated this milestone, and
  // subscribing then would leave an unwanted or second subscription. A leftover of 150 against a
  // target of 100 completes it at once, so nothing is subscribed.
  if (!activation.alive() || canClaim() || !_targetCurrency) return;

  _lifetime += _eventManager.Subscribe<CurrencyChangedEvent>(
      [this](const CurrencyChangedEvent& event) {
        // Spending does not undo progress: a gain of 10 followed by a loss of 4 leaves 10. The
        // target is not a cap either, so a gain of 30 at 90 of 100 stores 120.
        if (event.difference <= 0) return;
        _savedData->Progress(event.difference);
        SendOnProgress(event.difference);
      },
      _targetCurrency);
}

void Milestone::Cleanup(IEntityCache&) {
  Deactivate();
  _targetCurrency = nullptr;
}

void Milestone::SendOnProgress(double difference) {
  _eventManager.SendFor<MilestoneProgressEvent>(this, [&](MilestoneProgressEvent& event) {
    event.milestone = SharedFrom(this);
    event.currentProgression = _savedData->progress();
    event.targetProgression = targetProgression();
    event.difference = difference;
  });
}

}  // namespace qf::cranwork
