/*
 * Lists the fields of the tutorial records and of their saved progress by name, and turns a record
 * into its tutorial and its saved data. Each Describe calls its base first, so a kind that adds no
 * field needs no override.
 */
#include "game/tutorials/tutorial_data.h"

#include "cranwork/runtime/dependency_container.h"
#include "game/tutorials/tutorial.h"

namespace qf::game {

void TutorialData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_amount", _amount);
  f("_stageId", _stageId);
  f("_activationConditionId", _activationConditionId);
}

// The kind is chosen by TutorialKinds from the scene's container, not here. shared_from_this needs
// the record to be held by a shared_ptr already; the tutorial is handed shared ownership of it.
std::shared_ptr<cranwork::IEntityController> TutorialData::Create(cranwork::DependencyContainer& container) const {
  Container& scene = container.Resolve<Container>();
  return scene.Resolve<TutorialKinds>().Create(scene,
                                               std::dynamic_pointer_cast<const TutorialData>(shared_from_this()));
}

// The record itself is not passed on, so the saved count of runs knows nothing of the limit in
// _amount.
std::shared_ptr<cranwork::ISavedData> TutorialData::CreateSavedData(const std::string& savedId,
                                                                    cranwork::DependencyContainer& container) const {
  return std::make_shared<TutorialSavedData>(savedId, container);
}

void TutorialSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("m_amount", m_amount);
  f.Stamp("m_activeTimeSpam", m_activeTimeSpam);
}

// Sets both fields directly, so that one Save covers them.
void TutorialSavedData::Reset() {
  m_amount = 0;
  m_activeTimeSpam = 0;
  Save();
}

void GeneratorTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_generatorId", _generatorId);
}

// An automate-button record thus lists StaticData's fields, then _amount, _stageId,
// _activationConditionId, _generatorId and _isFree.
void GeneratorPurchaseTutorialData::Describe(Fields& f) {
  GeneratorTutorialData::Describe(f);
  f("_isFree", _isFree);
}

void StorePurchaseTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_index", _index);
  f("_isFree", _isFree);
}

void ClickOnSpecialOfferTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_specialOfferId", _specialOfferId);
}

void ClickOnTrunkTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_isFirstTrunk", _isFirstTrunk);
}

void ClickToClaimGoalTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_goalTrack", _goalTrack);
}

void ClickToUpdateCharacterTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_upgradeableCurrencyId", _upgradeableCurrencyId);
  f("_isFree", _isFree);
}

void FirstTimeBuyerTutorialData::Describe(Fields& f) {
  TutorialData::Describe(f);
  f("_isFree", _isFree);
}

}  // namespace qf::game
