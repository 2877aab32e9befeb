#pragma once

#include <string>

#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"

// The tutorials' records. Each is named after its kind, and holds what that kind points at.
namespace qf::game {

struct TutorialData : cranwork::StaticData, cranwork::IEntityData, cranwork::ISavedDataProvider {
  /// How many times it may run in one content.
  int _amount = 0;
  /// Only tells designers where it belongs.
  std::string _stageId;
  /// The story's activation condition that starts it.
  std::string _activationConditionId;

  TutorialData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

class TutorialSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// The runs finished.
  [[nodiscard]] int amount() const { return m_amount; }
  void SetAmount(int amount) { SetAndSave(m_amount, amount); }
  /// When its condition was met; 0 unless it is pending. Saves hold the name as it is spelt.
  [[nodiscard]] Millis activeTimeSpam() const { return m_activeTimeSpam; }
  void SetActiveTimeSpam(Millis time) { SetAndSave(m_activeTimeSpam, time); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  int m_amount = 0;
  Millis m_activeTimeSpam = 0;
};

struct GeneratorTutorialData : TutorialData {
  std::string _generatorId;

  void Describe(Fields& f) override;
};

/// With `_isFree`, here and below, the tutorial pays for what it has the player buy.
struct GeneratorPurchaseTutorialData : GeneratorTutorialData {
  bool _isFree = false;

  void Describe(Fields& f) override;
};

struct StorePurchaseTutorialData : TutorialData {
  /// The item's place on its shelf.
  int _index = 0;
  bool _isFree = false;

  void Describe(Fields& f) override;
};

struct ClickOnBoostAdTutorialData final : TutorialData {};
struct ClickOnBossFightTutorialData final : TutorialData {};
struct ClickOnBossFightSimpleTutorialData final : TutorialData {};
struct ClickOnMaxButtonTutorialData final : TutorialData {};
struct ClickOnTimerTrunkTutorialData final : TutorialData {};
struct EventTutorialData final : TutorialData {};
struct RateTheAppTutorialData final : TutorialData {};
struct StarterEventTutorialData final : TutorialData {};
struct SubscriptionTutorialData final : TutorialData {};

struct ClickToAddFriendsTutorialData final : GeneratorTutorialData {};
struct ClickToBuyGeneratorTutorialData final : GeneratorTutorialData {};
struct ClickToCollectFromGeneratorTutorialData final : GeneratorTutorialData {};

struct ClickOnAutomateButtonTutorialData final : GeneratorPurchaseTutorialData {};
struct ClickOnCharacterUpgradeAutomationTutorialData final : GeneratorPurchaseTutorialData {};
struct ClickOnGeneratorUpgradeTutorialData final : GeneratorPurchaseTutorialData {};
struct UpgradeCharacterTutorialData final : GeneratorPurchaseTutorialData {};

struct ClickOnTapePackTutorialData final : StorePurchaseTutorialData {};
struct ClickOnTimeSkipTutorialData final : StorePurchaseTutorialData {};

struct ClickOnSpecialOfferTutorialData final : TutorialData {
  std::string _specialOfferId;

  void Describe(Fields& f) override;
};

struct ClickOnTrunkTutorialData final : TutorialData {
  bool _isFirstTrunk = false;

  void Describe(Fields& f) override;
};

struct ClickToClaimGoalTutorialData final : TutorialData {
  /// A number, written as text.
  std::string _goalTrack;

  void Describe(Fields& f) override;
};

struct ClickToUpdateCharacterTutorialData final : TutorialData {
  std::string _upgradeableCurrencyId;
  bool _isFree = false;

  void Describe(Fields& f) override;
};

struct FirstTimeBuyerTutorialData final : TutorialData {
  bool _isFree = false;

  void Describe(Fields& f) override;
};

}  // namespace qf::game
