#pragma once

#include <memory>

#include "cranwork/progression/content.h"
#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/runtime/runtime_events.h"

namespace qf::cranwork {

struct ContentEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<Content> content() const { return entityAs<Content>(); }
};

struct ContentInitializedEvent final : ContentEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<ContentInitializedEvent>; }
};

/// The running content is about to be cleared. It carries no content.
struct PreClearContentEvent final : ContentEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PreClearContentEvent>; }
};

/// Sent for the content.
struct AscensionStartEvent final : ContentEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<AscensionStartEvent>; }
};

/// Sent for the stage, which is current but not yet initialized.
struct StageSelectedEvent final : ContentEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<StageSelectedEvent>; }
};

/// The base of the player events that change a content's saved record.
class ContentPlayerEvent : public IPlayerStateEvent {
 public:
  std::shared_ptr<Content> content;

  void Initialize(std::shared_ptr<Content> subject) { content = std::move(subject); }
  void OnReturnToPool() override { content = nullptr; }
};

/// The first start: grants the starting currencies. Sent for the content.
class NewContentPlayerEvent final : public ContentPlayerEvent {
 public:
  explicit NewContentPlayerEvent(CurrencyManager& currencyManager) : _currencyManager(currencyManager) {}

  EventTypes dispatchAs() const override { return kDispatchAs<NewContentPlayerEvent>; }

 protected:
  void Apply() override;

 private:
  CurrencyManager& _currencyManager;
};

/// Stamps the content's saved record, before each write pass.
class LogLastActiveTimePlayerEvent final : public ContentPlayerEvent {
 public:
  EventTypes dispatchAs() const override { return kDispatchAs<LogLastActiveTimePlayerEvent>; }

 private:
  void Apply() override { content->contentSavedData().Save(); }
};

/// Makes the next stage current. The entry loads it in its handler.
class AdvanceStagePlayerEvent final : public ContentPlayerEvent {
 public:
  EventTypes dispatchAs() const override { return kDispatchAs<AdvanceStagePlayerEvent>; }

 private:
  void Apply() override { content->contentSavedData().SetCurrentStageId(content->nextStageId()); }
};

/// Grants the stage's ascension reward, then resets its generators, its active goals and itself. Sent for the stage.
class AscensionCompletePlayerEvent : public GrantRewardPlayerEvent {
 public:
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  std::shared_ptr<Content> content;
  /// The stage being completed.
  std::shared_ptr<Stage> previousStage;
  double ascensionScore = 0;

  void Initialize(std::shared_ptr<Content> subject, double score);
  EventTypes dispatchAs() const override { return kDispatchAs<AscensionCompletePlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  void Apply() override;
  [[nodiscard]] std::vector<CurrencyAmount> CalculateReward(Reward& reward, SeededRandom& random) override;
  virtual void AscendCurrentStage();
};

}  // namespace qf::cranwork
