#pragma once

#include "base/signal.h"
#include "engine/ui/control.h"

namespace qf {

class Text;

/// One of several options, chosen from a list that opens over everything near it.
class Dropdown : public Control {
 public:
  static constexpr int kNone = -1;

  void Describe(Fields& f) override;

  [[nodiscard]] const std::vector<std::string>& options() const { return m_options; }
  /// Keeps the value where there is still such an option.
  void SetOptions(std::vector<std::string> options);

  /// The chosen option's index, or `kNone`.
  [[nodiscard]] int value() const { return m_value; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  [[nodiscard]] const Signal<int>& onValueChanged() const { return m_onValueChanged; }

  /// Shown while nothing is chosen.
  [[nodiscard]] Node* placeholder() const { return m_placeholder.get(); }

  [[nodiscard]] bool isOpen() const { return m_popup && m_popup->activeSelf(); }
  void Open();
  void Close();

  void OnPointerClick(const Pointer& pointer) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override { Close(); }

 private:
  void ShowChoice();
  void AddItem(int index);
  void PlacePopup();

  std::vector<std::string> m_options;
  int m_value = 0;
  Handle<Text> m_caption;
  Handle<Node> m_placeholder;
  /// A canvas that hangs from the control's lower edge. A tap on it that no item takes closes it.
  Handle<Node> m_popup;
  /// A button with a "label" and a "tick", switched off; each option gets a copy, named "option0" and so on.
  Handle<Node> m_item;
  Signal<int> m_onValueChanged;
};

}  // namespace qf
