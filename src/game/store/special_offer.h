#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/timer_subscription.h"
#include "cranwork/story/activation_condition.h"
#include "engine/scene/routine.h"
#include "game/store/store_offers.h"

namespace qf {
class Container;
}

namespace qf::cranwork {
class Content;
class IEventManager;
class ITimerService;
class RewardManager;
}  // namespace qf::cranwork

// Special offers: real-money bundles that are on sale for a while.
namespace qf::game {

struct SpecialOfferData final : cranwork::StaticData, ISpecialOfferData, cranwork::ISavedDataProvider {
  /// The template of its button in the town.
  std::string _buttonResource;
  /// The art of its screen.
  std::string _resource;
  /// Negative for an offer without an end. A live event may shorten it on the loaded record.
  mutable float _durationInSeconds = -1;
  std::vector<std::string> _rewardIds;
  std::string _associatedCharacterId;
  /// Unless the settings name another.
  std::string _iapProductId;
  /// The stage on which the activation condition listens.
  std::string _triggerStageId;
  std::string _activationConditionId;
  /// The badge's saving, such as "-20%", on each pearl against the pearl pack that `_discountAgainst` names.
  std::string _discount;
  /// The resource of that pack, such as "store_pack_hard_2"; the pack checks the badge.
  std::string _discountAgainst;
  /// Hours after a live event's start at which the event's offers are put on.
  float _startDelay = 0;
  /// The players to whom an event offer is made.
  std::string _segment;

  SpecialOfferData() { _isContentSpecific = true; }

  [[nodiscard]] Millis durationInMilliseconds() const;
  /// Shortens or lengthens the offer for every reader, until the records are read again.
  void RedefineDurationInSeconds(std::int64_t seconds) const;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

/// One reward of an offer's roll as it was shown, kept with the offer so that its purchase grants it after a restart.
struct SpecialOfferRolledReward {
  std::string rewardId;
  std::vector<cranwork::CurrencyAmount> amounts;

  void Describe(Fields& f) {
    f("rewardId", rewardId);
    f("amounts", amounts);
  }
};

class SpecialOfferSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// The start, or the scheduled start; 0 before either.
  [[nodiscard]] Millis timeStartedInMilliseconds() const { return _timeStartedInMilliseconds; }
  [[nodiscard]] bool isScheduled() const { return _isScheduled; }
  [[nodiscard]] bool isClaimed() const { return _isClaimed; }
  [[nodiscard]] bool isEnded() const { return _isEnded; }
  /// Put on by the game itself, not by a campaign of the back end.
  [[nodiscard]] bool isLocalTriggered() const { return _isLocalTriggered; }
  /// The seed of the one roll of its rewards, drawn as it starts or is scheduled.
  [[nodiscard]] std::int32_t rewardSeed() const { return _rewardSeed; }
  /// The roll as first shown since the start; none before. Some rewards draw without the seed, so it is kept.
  [[nodiscard]] const std::optional<std::vector<SpecialOfferRolledReward>>& roll() const { return _roll; }
  void KeepRoll(std::vector<SpecialOfferRolledReward> roll);

  void Start(Millis time, bool isLocalTriggered, std::int32_t rewardSeed);
  void Schedule(Millis time, bool isLocalTriggered, std::int32_t rewardSeed);
  void StartScheduled() { SetAndSave(_isScheduled, false); }
  void Claim() { SetAndSave(_isClaimed, true); }
  void End() { SetAndSave(_isEnded, true); }
  /// Back to waiting for its trigger. The local flag stays.
  void Reset() override;

  void Describe(Fields& f) override;

 private:
  Millis _timeStartedInMilliseconds = 0;
  bool _isScheduled = false;
  bool _isClaimed = false;
  bool _isEnded = false;
  bool _isLocalTriggered = true;
  /// Absent from records written before it, which then roll with 0.
  std::int32_t _rewardSeed = 0;
  std::optional<std::vector<SpecialOfferRolledReward>> _roll;
};

class I18N;

inline constexpr const char* kOfferBadgeKey = "screen.special_offer.discount_against";
/// The badge's promise with the pack it is made against, or the badge alone.
[[nodiscard]] std::string OfferBadgeText(const SpecialOfferData& offer, const I18N& i18n);

/// An offer of the running content. It resumes from its saved record each time the content is loaded, and starts
/// when its activation condition is met on its trigger stage.
class SpecialOffer final : public cranwork::EntityController, public ISpecialOffer, public cranwork::ITimerListener {
 public:
  /// `scene` is the container of "Game".
  SpecialOffer(std::shared_ptr<const SpecialOfferData> data, cranwork::DependencyContainer& container,
               Container& scene);

  [[nodiscard]] const SpecialOfferData& specialOfferData() const { return *m_data; }
  [[nodiscard]] SpecialOfferSavedData& specialOfferSavedData() const { return *m_savedData; }
  [[nodiscard]] const std::vector<std::string>& rewardIds() const override { return m_data->_rewardIds; }
  [[nodiscard]] std::vector<cranwork::CurrencyAmount> RolledRewards() const override;
  /// Each reward with what it gives: rolled once, as first asked for, and kept until the offer starts again, since
  /// some rewards draw without the seed.
  struct RolledReward {
    std::shared_ptr<cranwork::Reward> reward;
    std::vector<cranwork::CurrencyAmount> amounts;
  };
  [[nodiscard]] const std::vector<RolledReward>& Roll() const;
  [[nodiscard]] std::string associatedCharacterId() const override { return m_data->_associatedCharacterId; }
  /// Started, not in the future, and not ended.
  [[nodiscard]] bool isActive() const override;
  [[nodiscard]] bool isFinite() const override { return m_data->durationInMilliseconds() >= 0; }
  [[nodiscard]] Millis timeStartedInMilliseconds() const override { return m_savedData->timeStartedInMilliseconds(); }
  [[nodiscard]] bool IsLocalTriggered() const { return m_savedData->isLocalTriggered(); }
  [[nodiscard]] std::shared_ptr<const IIAPProductData> IAPProduct() const override { return m_inAppProduct; }
  /// When its end passes; none for an offer without one.
  [[nodiscard]] Millis endTime() const;

  void StartSpecialOffer(Millis time, bool isLocalTriggered);
  /// Starts it at that time, as long as the content runs; a later load goes on waiting.
  void ScheduleSpecialOffer(Millis time, bool isLocalTriggered);
  void EndSpecialOffer();
  void ClaimRewards() override;

  [[nodiscard]] cranwork::TimerSubscription* timerSubscription() override;
  void OnTimerEnded(std::int64_t count) override;
  void Cleanup(cranwork::IEntityCache& entityCache) override;

 private:
  friend struct SpecialOfferData;

  /// Resumes from the saved record, or arms the activation condition.
  void Initialize();
  void ArmActivationCondition();
  void RunScheduledStart();
  void OnStarted();
  /// Inside a live event, the offer ends with the edition at the latest.
  void ClampToLiveEvent();
  void SubscribeEndTimer();
  void DropCondition();

  std::shared_ptr<const SpecialOfferData> m_data;
  std::shared_ptr<SpecialOfferSavedData> m_savedData;
  cranwork::Content& m_content;
  cranwork::IEventManager& m_eventManager;
  cranwork::ITimerService& m_timerService;
  cranwork::RewardManager& m_rewardManager;
  cranwork::DependencyContainer& m_framework;
  Container& m_scene;
  std::shared_ptr<const IIAPProductData> m_inAppProduct;
  std::shared_ptr<cranwork::PlotPointActivationCondition> m_activationCondition;
  std::optional<cranwork::TimerSubscription> m_timerSubscription;
  mutable std::optional<std::vector<RolledReward>> m_roll;
  Lifetime m_whileScheduled;
  Lifetime m_whileArmed;
};

/// Each is sent for the offer, and carries it.
struct SpecialOfferEvent : cranwork::EntityEvent {
  [[nodiscard]] std::shared_ptr<SpecialOffer> specialOffer() const { return entityAs<SpecialOffer>(); }
};

/// Also after a scheduled start.
struct SpecialOfferStartedEvent final : SpecialOfferEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<SpecialOfferStartedEvent>; }
};

/// It ran out, or was bought.
struct SpecialOfferEndedEvent final : SpecialOfferEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<SpecialOfferEndedEvent>; }
};

/// Grants what an offer's purchase gives, and ends the offer.
class ClaimSpecialOfferRewards final : public cranwork::GrantRewardPlayerEvent {
 public:
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  std::shared_ptr<SpecialOffer> specialOffer;

  void Initialize(std::shared_ptr<SpecialOffer> offer) { specialOffer = std::move(offer); }
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<ClaimSpecialOfferRewards>; }
  void OnReturnToPool() override;

 private:
  void Apply() override;
};

/// Met each time the offer named here starts.
struct OrvikSpecialOfferStartedActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _specialOfferId;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

/// Met when the offer named here ends without having been bought; it hands over its delay in units of 6 seconds.
struct OrvikSpecialOfferEndedActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _specialOfferId;
  int _startDelay = 0;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

}  // namespace qf::game
