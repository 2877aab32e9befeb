#pragma once

// The steps are known only by the names in the loading settings, so each file offers just its list.
namespace qf::game {

class LoadingOperationFactory;

void AddBackEndSteps(LoadingOperationFactory& factory);
void AddCheckSteps(LoadingOperationFactory& factory);
void AddDownloadSteps(LoadingOperationFactory& factory);
void AddBundleSteps(LoadingOperationFactory& factory);
void AddServiceSteps(LoadingOperationFactory& factory);

}  // namespace qf::game
