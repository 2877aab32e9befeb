/*
 * Turns save events into dialogs: an outdated local save, two competing saves, a failed timer
 * check and records restored at the start. A conflict found before the stage is up waits in
 * `PostponedSaveConflict` together with a hold on syncs, and is asked about when the stage has
 * been initialized. A conflict signal that comes earlier can take the place of the waiting one. In
 * both paths the question is opened before the hold is let go.
 */
#include "game/account/save_prompts.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/account/device_migration_screen.h"
#include "game/model/game_events.h"
#include "game/model/scene_names.h"
#include "game/save/quillfens_serializer.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/routiner.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

SavePrompts::SavePrompts(Container& container) : Injectable(container) {
  SignalBus& signals = app().signalBus();
  m_lifetime += signals.Subscribe<OnLocalSaveOutdatedSignal>([this] { OfferReload(); });
  // A waiting conflict without a user id is dropped here, and the hold goes with it. One with a
  // user id stays, and so does the hold, until the stage event below handles both.
  m_lifetime += signals.Subscribe<OnSaveConflictSignal>([this, &container](const auto& signal) {
    // Asked now, so not again when the stage is up; a sign-in's conflict is still to come then.
    auto& postponed = container.Resolve<PostponedSaveConflict>();
    if (postponed.conflict && postponed.conflict->userId.empty()) postponed.conflict.reset();
    AskWhichSaveStays(signal);
    // The screen holds them from now on.
    if (!postponed.conflict) postponed.syncHold.Reset();
  });
  m_lifetime += signals.Subscribe<OnTimerTrunkCheckFailedSignal>([this] { ExplainUnknownCooldown(); });
  m_lifetime += container.Resolve<cranwork::IEventManager>().Subscribe<OrvikStageInitializedEvent>([this, &container] {
    TellOfRestoredRecords();
    auto& postponed = container.Resolve<PostponedSaveConflict>();
    // The exchange empties the slot before the screen opens, so this conflict is not asked about
    // again if the event comes twice.
    if (auto conflict = std::exchange(postponed.conflict, std::nullopt)) AskWhichSaveStays({std::move(*conflict)});
    postponed.syncHold.Reset();
  });
}

// Once for all the records that the start has found damaged and restored.
void SavePrompts::TellOfRestoredRecords() {
  auto* records = container().TryResolve<QuillfensJsonSerializer>();
  if (!records) return;
  const auto damaged = records->TakeDamaged();
  // One record with a true flag is enough for the dialog; if all flags are false, or there are no
  // records, nothing is shown.
  if (std::ranges::none_of(damaged, [](const auto& record) { return record.second; })) return;
  m_screenManager->Open<GenericScreen>(
      {.title = "screen.save_restored.title", .description = "screen.save_restored.description"});
}

void SavePrompts::OfferReload() {
  // The signal may come again while the offer is up, and must not stack a second dialog.
  if (m_screenManager->IsShown<GenericScreen>()) return;
  m_screenManager->Open<GenericScreen>({.title = "screen.changed_by_csr.title",
                                        .description = "screen.changed_by_csr.description",
                                        .onConfirm = [this] { ReloadGame(); }});
}

void SavePrompts::ReloadGame() {
  // Both managers are reset before the loading scene starts, so that the reload does not build on
  // what they held.
  container().Resolve<AssetBundleManager>().Reset();
  container().Resolve<AssetManager>().Reset();
  container().Resolve<LoadingScreen>().ShowScreenAndLoadScene(LoadingScreenStates::Initial, kLoadingScene);
}

void SavePrompts::AskWhichSaveStays(const OnSaveConflictSignal& signal) {
  // A further conflict signal leaves the open question, and any choice under way, as it is.
  if (m_screenManager->IsShown<DeviceMigrationScreen>()) return;
  m_screenManager->Open<DeviceMigrationScreen>(signal).KeepAlwaysOnTop();
}

// Whoever asked is still showing the processing screen, which ends by itself.
void SavePrompts::ExplainUnknownCooldown() {
  // Only logged: with no such screen shown, the wait below is fulfilled straight away and the
  // dialog still opens.
  if (!m_screenManager->TryGetScreen<ProcessingScreen>()) LogWarning("Couldn't find Processing screen");
  m_routiner->WaitUntil(
      [this] { return !m_screenManager->IsShown<ProcessingScreen>(); },
      [this] {
        m_screenManager->Open<GenericScreen>(
            {.title = "screen.generic.timed_gacha_title", .description = "screen.generic.timed_gacha_description"});
      });
}

}  // namespace qf::game
