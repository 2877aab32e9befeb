#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/signal.h"
#include "base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
class Text;
class Toggle;
}  // namespace qf

namespace qf::cranwork {

class DependencyContainer;
class GeneratorEntity;
class IEventManager;

/// The sample front end's one dialog on screen: a title, a body, one button, and a toggle that stops that kind of
/// dialog from showing again until `Clear`. Requests that arrive while one is shown wait their turn. Its node is shown
/// while a dialog is.
class CanvasGenericDialog : public Component {
 public:
  enum class DialogId {
    None = 0,
    Ascension = 1,
    GoalClaimed = 2,
    UnitTargetHit = 3,
    GachaReceived = 4,
    EventRewardsClaimed = 5
  };

  struct DialogData {
    DialogId dialogId = DialogId::None;
    std::string title;
    std::string body;
    std::string button = "Okay";
    std::function<void()> onClose;

    /// Callbacks compare by whether there is one, as a function's target cannot be compared.
    friend bool operator==(const DialogData& a, const DialogData& b) {
      return a.dialogId == b.dialogId && a.title == b.title && a.body == b.body && a.button == b.button &&
             static_cast<bool>(a.onClose) == static_cast<bool>(b.onClose);
    }
  };

  void Describe(Fields& f) override;

  [[nodiscard]] const Signal<>& onDialogOpened() const { return _onDialogOpened; }
  [[nodiscard]] const Signal<>& onAllDialogsClosed() const { return _onAllDialogsClosed; }

  virtual void Show(DialogId dialogId, std::string title, std::string body, std::string button = "Okay",
                    std::function<void()> onClose = {});
  virtual void Show(DialogData data);
  /// Closes the one on screen, runs its callback, and shows the next.
  virtual void Hide();
  /// Closes everything without running a callback, and forgets what was suppressed.
  virtual void Clear();

  [[nodiscard]] bool isShowing() const;
  [[nodiscard]] DialogId currentDialogId() const { return _currentDialogId; }
  [[nodiscard]] std::size_t queuedCount() const { return _dialogQueue.size(); }

 protected:
  void OnCreated() override;
  void HandleButtonClick() { Hide(); }
  void FireCallback();
  void ShowNextDialog();

 private:
  Signal<> _onDialogOpened;
  Signal<> _onAllDialogsClosed;
  std::vector<DialogData> _dialogQueue;
  std::vector<DialogId> _ignoredIds;
  DialogId _currentDialogId = DialogId::None;
  std::function<void()> _onClose;
  Handle<Text> _titleText;
  Handle<Text> _bodyText;
  Handle<Button> _button;
  Handle<Toggle> _toggle;
};

/// What automated generators earned while the game was away, shown once the catch-up is over. A host starts it.
class CanvasWelcomeBackDialog : public Component {
 public:
  void Describe(Fields& f) override;

  void Initialize(DependencyContainer& container, std::function<void()> onClose);
  void CleanUp();
  void Hide();

  [[nodiscard]] bool isShowing() const;

 protected:
  void UpdateText();

 private:
  std::function<void()> _onClose;
  Handle<Node> _dialog;
  Handle<Node> _bg;
  Handle<Text> _bodyText;
  Handle<Button> _button;
  std::string _bodyPrefix = "Welcome back!";
  IEventManager* _eventManager = nullptr;
  std::map<std::string, double> _gains;
  Millis _timeOffline = 0;
  std::set<const GeneratorEntity*> _targetGenerators;
  Lifetime _subscriptions;
  Lifetime _collecting;
  Subscription _click;
};

}  // namespace qf::cranwork
