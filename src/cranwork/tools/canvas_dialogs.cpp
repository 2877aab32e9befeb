/*
 * Runs two pop-ups. The first shows one request at a time: `Show` displays it or queues it, and
 * `Hide`, which the button also calls, runs the close callback and hands the front of the queue
 * back to `Show`. Whether something is on screen is read from the node's active flag, not from a
 * separate field. The second listens for offline progress, adds up what automated generators
 * collect during the catch-up, and writes the totals when the end event arrives; it hears nothing
 * before `Initialize`, and `CleanUp` ends its subscriptions.
 */
#include "cranwork/tools/canvas_dialogs.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/tools/canvas_view.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace qf::cranwork {

void CanvasGenericDialog::Describe(Fields& f) {
  f("_titleText", _titleText);
  f("_bodyText", _bodyText);
  f("_button", _button);
  f("_toggle", _toggle);
}

void CanvasGenericDialog::OnCreated() {
  if (_button) lifetime() += _button->onClick().Subscribe([this] { HandleButtonClick(); });
}

bool CanvasGenericDialog::isShowing() const { return node().activeSelf(); }

void CanvasGenericDialog::Show(DialogId dialogId, std::string title, std::string body, std::string button,
                               std::function<void()> onClose) {
  Show({dialogId, std::move(title), std::move(body), std::move(button), std::move(onClose)});
}

void CanvasGenericDialog::Show(DialogData data) {
  if (_toggle) _toggle->SetOnWithoutNotify(false);
  if (isShowing()) {
    _dialogQueue.push_back(std::move(data));
    return;
  }
  // `ShowNextDialog` passes a copy of the front entry and leaves the original queued, so it is
  // taken out here. Without this the same dialog would come back after every close.
  if (const auto queued = std::ranges::find(_dialogQueue, data); queued != _dialogQueue.end()) {
    _dialogQueue.erase(queued);
  }
  if (std::ranges::find(_ignoredIds, data.dialogId) != _ignoredIds.end()) {
    // A suppressed request still runs its callback, so whatever waits for the dialog to close goes
    // ahead. It then moves on at once: two more suppressed requests in the queue are worked
    // through by recursion, and the empty queue ends it with the all-closed signal.
    _onClose = std::move(data.onClose);
    LogInfo("Suppressed Dialog: {0} - {1}", data.title, data.body);
    FireCallback();
    ShowNextDialog();
    return;
  }
  node().SetActive(true);
  _currentDialogId = data.dialogId;
  if (_titleText) _titleText->SetText(data.title);
  if (_bodyText) _bodyText->SetText(data.body);
  if (_button) {
    if (Text* label = _button->node().FindInChildren<Text>(Search::All)) label->SetText(data.button);
  }
  _onClose = std::move(data.onClose);
  _onDialogOpened.Emit();
}

void CanvasGenericDialog::Hide() {
  node().SetActive(false);
  FireCallback();
  if (_toggle && _toggle->isOn()) _ignoredIds.push_back(_currentDialogId);
  _currentDialogId = DialogId::None;
  ShowNextDialog();
}

void CanvasGenericDialog::Clear() {
  node().SetActive(false);
  _dialogQueue.clear();
  _currentDialogId = DialogId::None;
  _onClose = nullptr;
  _ignoredIds.clear();
  _onAllDialogsClosed.Emit();
}

// Moved out first: the callback may show another dialog.
void CanvasGenericDialog::FireCallback() {
  if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
}

void CanvasGenericDialog::ShowNextDialog() {
  if (_dialogQueue.empty()) return _onAllDialogsClosed.Emit();
  Show(_dialogQueue.front());
}

void CanvasWelcomeBackDialog::Describe(Fields& f) {
  f("_dialog", _dialog);
  f("_bg", _bg);
  f("_bodyText", _bodyText);
  f("_button", _button);
  f("bodyPrefix", _bodyPrefix);
}

bool CanvasWelcomeBackDialog::isShowing() const { return _dialog && _dialog->activeSelf(); }

void CanvasWelcomeBackDialog::Initialize(DependencyContainer& container, std::function<void()> onClose) {
  _eventManager = &container.Resolve<IEventManager>();
  _onClose = std::move(onClose);
  if (_button) _click = _button->onClick().Subscribe([this] { Hide(); });
  _gains.clear();
  _targetGenerators.clear();
  _subscriptions += _eventManager->Subscribe<OfflineProgressEvent>([this](const OfflineProgressEvent& event) {
    std::vector<GeneratorEntity*> automated;
    for (const TimerListenerHandle& handle : event.timerListeners) {
      if (const auto* state = dynamic_cast<const AutoCollectState*>(handle.get())) {
        automated.push_back(&state->generatorEntity());
      }
    }
    // With no automated generator the event is ignored, and the time of an earlier one is kept.
    if (automated.empty()) return;
    _timeOffline = event.timeOffline;
    for (GeneratorEntity* generator : automated) {
      // A generator listed twice before the end event is watched once, so its collections are not
      // counted double.
      if (!_targetGenerators.insert(generator).second) continue;
      _collecting += _eventManager->Subscribe<CollectFromGeneratorPlayerEvent>(
          [this, generator](const CollectFromGeneratorPlayerEvent& collected) {
            if (_dialog) _dialog->SetActive(true);
            if (_bg) _bg->SetActive(true);
            // The payout is read at the moment of collection: a payout of 5 with a count of 3 adds
            // 15. Generators that pay the same currency share one entry, which starts at zero.
            _gains[generator->generatorBalanceData()._payoutCurrencyId] +=
                generator->payout() * static_cast<double>(collected.count);
          },
          generator);
    }
  });
  _subscriptions += _eventManager->Subscribe<OfflineProgressEndEvent>([this] {
    _collecting.End();
    _targetGenerators.clear();
    UpdateText();
  });
}

void CanvasWelcomeBackDialog::CleanUp() {
  // Subscriptions end first, so no event can reopen the dialog. `Hide` must come before `_onClose`
  // is dropped, as it also calls the host back, even when nothing was on screen.
  _subscriptions.End();
  _collecting.End();
  Hide();
  _click.Reset();
  _targetGenerators.clear();
  _onClose = nullptr;
  _eventManager = nullptr;
  _gains.clear();
}

void CanvasWelcomeBackDialog::Hide() {
  if (_dialog) _dialog->SetActive(false);
  if (_bg) _bg->SetActive(false);
  _gains.clear();
  if (_bodyText) _bodyText->SetText("");
  _timeOffline = 0;
  if (_onClose) _onClose();
}

// The hours are those within the day, so 26 hours away reads 02:00:00: as the dialog has always shown it.
void CanvasWelcomeBackDialog::UpdateText() {
  std::string body = Format("{0}\n Away Time: {1}", _bodyPrefix, TimeOfDay(_timeOffline, 2));
  // The map is sorted, so the lines come in order of currency id.
  for (const auto& [currencyId, amount] : _gains) body += Format("\n{0}: {1}", currencyId, amount);
  if (_bodyText) _bodyText->SetText(body);
}

}  // namespace qf::cranwork
