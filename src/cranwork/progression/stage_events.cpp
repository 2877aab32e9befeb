/*
 * Applies a stage's first start and marks it as begun, so that later calls of `Stage::Initialize`
 * do not send the event again.
 */
#include "cranwork/progression/stage_events.h"

#include "cranwork/economy/currency_manager.h"

namespace qf::cranwork {

void NewStagePlayerEvent::Apply() {
  const StageData& data = stage->stageData();
  if (!data._startCurrencyId.empty())
    _currencyManager.SetCurrencyAmount(data._startCurrencyId, data._startCurrencyAmount);
  stage->stageSavedData().BeginStage();
}

}  // namespace qf::cranwork
