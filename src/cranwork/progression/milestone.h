#pragma once

#include <memory>
#include <string>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class Currency;
class IEventManager;

struct MilestoneData : StaticData, IEntityData, ISavedDataProvider {
  std::string _currencyId;
  double _targetAmount = 0;
  /// What is granted comes from the event settings' mapping, not from this.
  std::string _rewardId;

  MilestoneData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class MilestoneSavedData : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] double progress() const { return _progress; }
  void Progress(double amount);

  void Describe(Fields& f) override;
  void Reset() override { SetAndSave(_progress, 0); }

 private:
  double _progress = 0;
};

/// One step of a live event's track. While active, it counts the gains of one currency.
class Milestone : public EntityController {
 public:
  Milestone(std::shared_ptr<const MilestoneData> data, DependencyContainer& container);

  [[nodiscard]] const MilestoneData& milestoneData() const { return *_data; }
  [[nodiscard]] MilestoneSavedData& milestoneSavedData() const { return *_savedData; }
  [[nodiscard]] double targetProgression() const { return _data->_targetAmount; }
  /// For showing only: a float reads 1 a little before a large target is reached.
  [[nodiscard]] float normalizedProgress() const;
  [[nodiscard]] bool canClaim() const { return _savedData->progress() >= targetProgression(); }

  /// Adds what the previous milestone had left over, announces the progress, and counts on unless complete.
  void Activate(double initialProgress);
  void Deactivate() { _lifetime.End(); }
  void Cleanup(IEntityCache& entityCache) override;

 private:
  void SendOnProgress(double difference);

  IEventManager& _eventManager;
  std::shared_ptr<const MilestoneData> _data;
  std::shared_ptr<MilestoneSavedData> _savedData;
  std::shared_ptr<Currency> _targetCurrency;
};

}  // namespace qf::cranwork
