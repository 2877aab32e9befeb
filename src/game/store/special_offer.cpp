/*
 * Runs an offer from its trigger to its end, with the saved record as the truth about where it
 * stands. Loading a record creates a controller, which resumes a running or scheduled start or
 * else listens for its activation condition. A start stamps the save, sets the end timer and
 * announces itself; the timer or a claim then ends it. The rewards are rolled once per start and
 * saved, so that what is shown is what a claim grants. Both condition kinds at the bottom let one
 * offer's start or end trigger something else.
 */
#include "game/store/special_offer.h"

#include <algorithm>

#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/condition_kinds.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/model/game_events.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/purchase_service.h"

namespace qf::game {
namespace {

/// What a unit of an offer-ended condition's delay is worth. Six seconds, not a minute: the data is tuned for it.
constexpr Millis kStartDelayUnit = 6000;

}  // namespace

// Widened to double before the multiplication, then truncated: 1.5 s gives 1500 ms. The default of
// -1 gives -1000, and that negative value is what `isFinite` reads as having no end.
Millis SpecialOfferData::durationInMilliseconds() const {
  return static_cast<Millis>(static_cast<double>(_durationInSeconds) * 1000);
}

// Const because offers hold their record as const; the field is mutable for this. A float holds
// whole seconds exactly up to 16,777,216, about 194 days.
void SpecialOfferData::RedefineDurationInSeconds(std::int64_t seconds) const {
  _durationInSeconds = static_cast<float>(seconds);
}

void SpecialOfferData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_buttonResource", _buttonResource);
  f("_resource", _resource);
  f("_isContentSpecific", _isContentSpecific);
  f("_durationInSeconds", _durationInSeconds);
  f("_rewardIds", _rewardIds);
  f("_associatedCharacterId", _associatedCharacterId);
  f("_iapProductId", _iapProductId);
  f("_triggerStageId", _triggerStageId);
  f("_activationConditionId", _activationConditionId);
  f("_discount", _discount);
  f("_discountAgainst", _discountAgainst);
  f("_startDelay", _startDelay);
  f("_segment", _segment);
}

// With "-20%" against "store_pack_hard_2", the pack's name is looked up under
// "screen.confirm_purchase.store_pack_hard_2.name" and put into the badge text together with the
// saving. If either field is empty, the plain discount is returned, which may itself be empty.
std::string OfferBadgeText(const SpecialOfferData& offer, const I18N& i18n) {
  if (offer._discount.empty() || offer._discountAgainst.empty()) return offer._discount;
  return i18n.Get(kOfferBadgeKey, offer._discount,
                  i18n.Get("screen.confirm_purchase." + offer._discountAgainst + ".name"));
}

std::shared_ptr<cranwork::IEntityController> SpecialOfferData::Create(cranwork::DependencyContainer& container) const {
  auto offer = std::make_shared<SpecialOffer>(cranwork::SharedFrom(this), container, container.Resolve<Container>());
  // Not done in the constructor: a start announces the offer through `SharedFrom(this)`, which
  // needs a shared pointer to own the object already.
  offer->Initialize();
  return offer;
}

std::shared_ptr<cranwork::ISavedData> SpecialOfferData::CreateSavedData(
    const std::string& savedId, cranwork::DependencyContainer& container) const {
  return std::make_shared<SpecialOfferSavedData>(savedId, container);
}

// Leaves the ended and claimed flags as they are, so an offer that has ended does not become
// active by this alone. The old roll goes because it belongs to the old seed.
void SpecialOfferSavedData::Start(Millis time, bool isLocalTriggered, std::int32_t rewardSeed) {
  _timeStartedInMilliseconds = time;
  _isLocalTriggered = isLocalTriggered;
  _rewardSeed = rewardSeed;
  _roll.reset();
  Save();
}

void SpecialOfferSavedData::KeepRoll(std::vector<SpecialOfferRolledReward> roll) {
  _roll = std::move(roll);
  Save();
}

// The time shares its field with a real start; the scheduled flag tells the two apart until
// `StartScheduled` clears it.
void SpecialOfferSavedData::Schedule(Millis time, bool isLocalTriggered, std::int32_t rewardSeed) {
  _isScheduled = true;
  _isLocalTriggered = isLocalTriggered;
  _timeStartedInMilliseconds = time;
  _rewardSeed = rewardSeed;
  _roll.reset();
  Save();
}

// The seed stays too, but the next start or schedule overwrites it. Only the record changes here;
// arming the condition again is up to `SpecialOffer::Initialize`.
void SpecialOfferSavedData::Reset() {
  _timeStartedInMilliseconds = 0;
  _isScheduled = _isClaimed = _isEnded = false;
  _roll.reset();
  Save();
}

void SpecialOfferSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_timeStartedInMilliseconds", _timeStartedInMilliseconds);
  f("_isScheduled", _isScheduled);
  f("_isClaimed", _isClaimed);
  f("_isEnded", _isEnded);
  f("_isLocalTriggered", _isLocalTriggered);
  f("_rewardSeed", _rewardSeed);
  f("_roll", _roll);
  // A start still to come is waited for; one that has happened is a stamp.
  if (!_isScheduled) f.BringBack(_timeStartedInMilliseconds);
}

// The base takes the id before `data` is moved into `m_data`, and `m_savedData` is built from
// `m_data`, so the members must keep their declared order.
SpecialOffer::SpecialOffer(std::shared_ptr<const SpecialOfferData> data, cranwork::DependencyContainer& container,
                           Container& scene)
    : EntityController(data->id()),
      m_data(std::move(data)),
      m_savedData(cranwork::RequireSavedData<SpecialOfferSavedData>(*m_data, container)),
      m_content(container.Resolve<cranwork::Content>()),
      m_eventManager(container.Resolve<cranwork::IEventManager>()),
      m_timerService(container.Resolve<cranwork::ITimerService>()),
      m_rewardManager(container.Resolve<cranwork::RewardManager>()),
      m_framework(container),
      m_scene(scene) {
  // A setting named after the offer, without the live event's prefix, may sell it under another product.
  const std::string& contentToLoad = scene.app().container().Resolve<ActiveContent>().contentToLoad;
  // For content "autumn", the instance "autumn_bundle" looks up the setting "bundle".
  const std::string key = ReplaceAll(instanceId(), contentToLoad + "_", "");
  const std::string productId = scene.Resolve<SettingsManager>().Get(key, m_data->_iapProductId.c_str());
  const auto& staticData = container.Resolve<cranwork::IStaticDataManager>();
  // A setting that names a product without a record is ignored in favour of the offer's own. If
  // that has no record either, `IAPProduct` returns null.
  const std::string& chosen = staticData.HasData<IIAPProductData>(productId) ? productId : m_data->_iapProductId;
  if (staticData.HasData<IIAPProductData>(chosen)) m_inAppProduct = staticData.GetData<IIAPProductData>(chosen);
}

// A stamp of 0 means never started. The end time is not compared here: an offer counts as active
// until `EndSpecialOffer` marks it ended.
bool SpecialOffer::isActive() const {
  const Millis start = m_savedData->timeStartedInMilliseconds();
  return start > 0 && m_timerService.timestamp() >= start && !m_savedData->isEnded();
}

Millis SpecialOffer::endTime() const {
  if (!isFinite()) return std::numeric_limits<Millis>::max();
  return SaturatingAdd(m_savedData->timeStartedInMilliseconds(), m_data->durationInMilliseconds());
}

void SpecialOffer::Initialize() {
  if (m_savedData->isEnded()) return;  // Only a reset of its record puts an ended offer on again.
  // A scheduled start that the game did not live to see happens now; one still to come is waited for again.
  if (m_savedData->isScheduled()) return RunScheduledStart();
  // Resumes quietly: the timer is set up again, but the start is not announced a second time.
  if (isActive()) {
    ClampToLiveEvent();
    SubscribeEndTimer();
    return;
  }
  if (m_data->_triggerStageId == m_content.currentStageId()) ArmActivationCondition();
}

void SpecialOffer::ArmActivationCondition() {
  auto& story = m_framework.Resolve<cranwork::PlotPointDataProvider>();
  const auto record = story.GetData<cranwork::IPlotPointActivationConditionData>(m_data->_activationConditionId);
  m_activationCondition = record->CreateCondition();
  m_activationCondition->Start(m_eventManager, m_content.currentStage());

  if (dynamic_cast<const OrvikSpecialOfferEndedActivationConditionData*>(record.get())) {
    m_whileArmed += m_activationCondition->onConditionMetParam().Subscribe([this](int delay) {
      // A delay of 10 means 10 × 6000 ms, so the offer starts one minute after the other one
      // ended.
      ScheduleSpecialOffer(SaturatingAdd(m_timerService.timestamp(), delay * kStartDelayUnit), true);
      DropCondition();
    });
    return;
  }
  const auto met = [this] {
    // Two subscriptions may call this. The first call drops the condition, so a later one finds
    // null and cannot start the offer again with a new seed.
    if (!m_activationCondition) return;
    StartSpecialOffer(m_timerService.timestamp(), true);
    DropCondition();
  };
  m_whileArmed += m_activationCondition->onConditionMet().Subscribe(met);
  if (dynamic_cast<const cranwork::StageInitializedActivationConditionData*>(record.get())) {
    // The stage began before the store loaded its offers: each announcement of it counts.
    m_whileArmed += m_eventManager.Subscribe<OrvikStageInitializedEvent>(met);
  }
}

// Also called from `Cleanup` when nothing was ever armed, hence the null check.
void SpecialOffer::DropCondition() {
  if (m_activationCondition) m_activationCondition->Cleanup();
  m_activationCondition = nullptr;
  m_whileArmed.End();
}

void SpecialOffer::StartSpecialOffer(Millis time, bool isLocalTriggered) {
  // The roll in memory and the one in the save must both go, or `Roll` would return the previous
  // run's rewards.
  m_roll.reset();
  m_savedData->Start(time, isLocalTriggered, m_rewardManager.NextSeed());
  OnStarted();
}

void SpecialOffer::ScheduleSpecialOffer(Millis time, bool isLocalTriggered) {
  m_roll.reset();
  m_savedData->Schedule(time, isLocalTriggered, m_rewardManager.NextSeed());
  RunScheduledStart();
}

void SpecialOffer::RunScheduledStart() {
  // Ends an earlier wait, so that scheduling again leaves one routine running and not two.
  m_whileScheduled.End();
  Application& app = m_scene.app();
  app.routines().Start(m_whileScheduled, After(Until([this] { return isActive(); }), [this] {
                         m_savedData->StartScheduled();
                         OnStarted();
                       }));
}

void SpecialOffer::OnStarted() {
  // The order matters: the timer reads the duration that the clamp may shorten, and listeners to
  // the event should find the final end time.
  ClampToLiveEvent();
  SubscribeEndTimer();
  m_eventManager.SendFor<SpecialOfferStartedEvent>(this, cranwork::SharedFrom(this));
}

void SpecialOffer::ClampToLiveEvent() {
  const auto& content = m_scene.app().container().Resolve<ActiveContent>();
  if (!content.IsEvent()) return;
  const auto* schedule = m_scene.TryResolve<ILiveEventSchedule>();
  if (!schedule) return;
  const auto editions = schedule->PlayableEditions();
  const auto edition = std::ranges::find_if(editions, [&](const ILiveEventSchedule::Edition& each) {
    return each.isCurrent && each.contentId == content.contentToLoad;
  });
  if (edition == editions.end()) return;
  // If the edition lasts 48 hours and the offer starts 40 hours in, 8 hours are left; a 24-hour
  // offer is then cut to 28,800 seconds.
  const Millis end =
      SaturatingAdd(edition->startDate, static_cast<Millis>(static_cast<double>(edition->durationInHours) * kHour));
  // Measured from the offer's own start, so that a load while it runs keeps the same end.
  const Millis left = end - m_savedData->timeStartedInMilliseconds();
  // The floor at 0 matters: an edition that ended 5 seconds before the offer's start would
  // otherwise give -5, which reads as an offer without end.
  if (left < m_data->durationInMilliseconds()) m_data->RedefineDurationInSeconds(std::max<Millis>(0, left / kSecond));
}

void SpecialOffer::SubscribeEndTimer() {
  if (!isFinite()) return;
  // Comes before `emplace`, which destroys the old subscription that `timerSubscription` hands out
  // by pointer.
  m_timerService.Unsubscribe(*this);
  m_timerSubscription.emplace(m_data->durationInMilliseconds(), m_savedData->timeStartedInMilliseconds(),
                              /*loop=*/false);
  m_timerService.Subscribe(*this);
}

void SpecialOffer::EndSpecialOffer() {
  // Saved before the event goes out, so that its listeners already see the offer as ended.
  m_savedData->End();
  m_eventManager.SendFor<SpecialOfferEndedEvent>(this, cranwork::SharedFrom(this));
}

// Grants nothing itself; the rewards are added in `ClaimSpecialOfferRewards::Apply`, which also
// ends the offer.
void SpecialOffer::ClaimRewards() {
  m_eventManager.Send<ClaimSpecialOfferRewards>(std::static_pointer_cast<SpecialOffer>(cranwork::SharedFrom(this)));
}

cranwork::TimerSubscription* SpecialOffer::timerSubscription() {
  return m_timerSubscription ? &*m_timerSubscription : nullptr;
}

void SpecialOffer::OnTimerEnded(std::int64_t /*count*/) { EndSpecialOffer(); }

// Stops the waiting without ending the offer: the saved record is untouched, so the next load
// resumes from it.
void SpecialOffer::Cleanup(cranwork::IEntityCache& entityCache) {
  m_timerService.Unsubscribe(*this);
  m_whileScheduled.End();
  DropCondition();
  EntityController::Cleanup(entityCache);
}

const std::vector<SpecialOffer::RolledReward>& SpecialOffer::Roll() const {
  if (m_roll) return *m_roll;
  // Set before it is filled, so even an empty roll counts as done and is not rolled again.
  auto& roll = m_roll.emplace();
  // The roll that was shown before the game last stopped, which a purchase then under way must grant.
  if (const auto& kept = m_savedData->roll()) {
    for (const auto& [id, amounts] : *kept) {
      // A reward that the manager no longer finds is left out; the others keep their saved
      // amounts.
      if (auto reward = m_rewardManager.GetReward(id)) roll.push_back({std::move(reward), amounts});
    }
    return roll;
  }
  // As `GrantRewards` rolls them: a reward that cannot be claimed is passed over without a draw.
  cranwork::SeededRandom random(m_savedData->rewardSeed());
  std::vector<SpecialOfferRolledReward> keep;
  for (const std::string& id : m_data->_rewardIds) {
    auto reward = id.empty() ? nullptr : m_rewardManager.GetReward(id);
    if (!reward || !reward->CanClaim()) continue;
    // The order of draws decides the amounts. With rewards a, b and c, where b cannot be claimed,
    // a takes the first draw and c the second; a reward that yields nothing has still used up its
    // draw.
    auto amounts = reward->CalculateRewards(random.Next());
    if (amounts.empty()) continue;
    keep.push_back({id, amounts});
    roll.push_back({std::move(reward), std::move(amounts)});
  }
  m_savedData->KeepRoll(std::move(keep));
  return roll;
}

// Amounts are listed reward by reward and not summed, so a currency given by two rewards appears
// twice.
std::vector<cranwork::CurrencyAmount> SpecialOffer::RolledRewards() const {
  std::vector<cranwork::CurrencyAmount> amounts;
  for (const auto& rolled : Roll()) amounts.insert(amounts.end(), rolled.amounts.begin(), rolled.amounts.end());
  return amounts;
}

void ClaimSpecialOfferRewards::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  // Lets go of the offer, which a pooled event would otherwise keep alive.
  specialOffer = nullptr;
}

void ClaimSpecialOfferRewards::Apply() {
  // The roll that the offer has shown, not a second one.
  rewardResults.clear();
  randomSeed = specialOffer->specialOfferSavedData().rewardSeed();
  for (const auto& [reward, amounts] : specialOffer->Roll()) {
    rewardResults.insert(rewardResults.end(), amounts.begin(), amounts.end());
    for (const auto& [currencyId, amount] : amounts) _currencyManager.AddCurrencyAmount(currencyId, amount);
    _eventManager.SendFor<cranwork::RewardGrantedEvent>(reward, [&](cranwork::RewardGrantedEvent& event) {
      event.entity = reward;
      event.currencyRewarded = amounts;
    });
  }
  // Must come before the end: `EndSpecialOffer` sends the ended event, and the ended condition
  // checks the claimed flag to pass over offers that were bought.
  specialOffer->specialOfferSavedData().Claim();
  specialOffer->EndSpecialOffer();
}

void OrvikSpecialOfferStartedActivationConditionData::Describe(Fields& f) {
  IPlotPointActivationConditionData::Describe(f);
  f("_specialOfferId", _specialOfferId);
}

void OrvikSpecialOfferStartedActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  // The lambda reads the id from this record, which must therefore outlive the condition.
  condition.MetWhen<SpecialOfferStartedEvent>([this](const SpecialOfferStartedEvent& started) {
    const auto offer = started.specialOffer();
    return offer && offer->staticDataId() == _specialOfferId;
  });
}

void OrvikSpecialOfferEndedActivationConditionData::Describe(Fields& f) {
  IPlotPointActivationConditionData::Describe(f);
  f("_specialOfferId", _specialOfferId);
  f("_startDelay", _startDelay);
}

void OrvikSpecialOfferEndedActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  condition.MetWith<SpecialOfferEndedEvent>([this](const SpecialOfferEndedEvent& ended) -> std::optional<int> {
    const auto offer = ended.specialOffer();
    // An empty result means not met, whereas a delay of 0 is a match that starts the waiting offer
    // without delay.
    if (!offer || offer->specialOfferSavedData().isClaimed() || offer->staticDataId() != _specialOfferId) return {};
    return _startDelay;
  });
}

}  // namespace qf::game
