/*
 * Shows one chosen option and, on a click, a popup with a copy of the template item for each
 * option. A tapped copy closes the popup and sets the value, which updates the caption and tells
 * subscribers if it changed. `isOpen` reads the popup's own active flag, so no second state needs
 * keeping in step.
 */
#include "engine/ui/dropdown.h"

#include "base/format.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace qf {

void Dropdown::Describe(Fields& f) {
  Control::Describe(f);
  f("options", m_options);
  f("value", m_value);
  f("caption", m_caption);
  f("placeholderLabel", m_placeholder);
  f("popup", m_popup);
  f("item", m_item);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  m_options = std::move(options);
  // Items of an open list hold indices into the old options, so it closes. The value is then
  // clamped: 4 becomes 2 when three options are left.
  Close();
  SetValueWithoutNotify(m_value);
}

void Dropdown::SetValue(int index) {
  const int before = m_value;
  SetValueWithoutNotify(index);
  if (m_value != before) m_onValueChanged.Emit(m_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  const int last = std::max(static_cast<int>(m_options.size()) - 1, 0);
  m_value = std::clamp(index, kNone, last);
  ShowChoice();
}

void Dropdown::Open() {
  if (isOpen() || m_options.empty()) return;
  for (int i = 0; i < std::ssize(m_options); ++i) AddItem(i);
  m_popup->SetActive(true);
  PlacePopup();
}

void Dropdown::Close() {
  if (!isOpen()) return;
  m_popup->SetActive(false);
  for (Node* item : m_item->parent()->children()) {
    if (item != m_item.get()) item->Destroy();
  }
}

void Dropdown::OnPointerClick(const Pointer&) {
  // An open list can be shut even when the control no longer allows interaction.
  if (isOpen()) return Close();
  if (!IsInteractable()) return;
  PlaySound();
  Open();
}

void Dropdown::OnEnabled() {
  Control::OnEnabled();
  ShowChoice();
}

void Dropdown::ShowChoice() {
  const bool chosen = m_value >= 0 && m_value < std::ssize(m_options);
  if (m_caption) m_caption->SetText(chosen ? m_options[m_value] : "");
  if (m_placeholder) m_placeholder->SetActive(!chosen);
}

void Dropdown::AddItem(int index) {
  Node& item = Clone(*m_item, *m_item->parent());
  item.SetName(Format("option{0}", index));
  if (Text* label = item.FindInChildren<Text>()) label->SetText(m_options[index]);
  if (Node* tick = item.Find("tick")) tick->SetActive(index == m_value);
  item.lifetime() += item.GetOrAdd<Button>().onClick().Subscribe([this, index] {
    // Closing comes first, so subscribers find the list shut. Tapping the current option closes it
    // without a signal.
    Close();
    SetValue(index);
  });
  item.SetActive(true);
}

// It hangs below the control, or stands above it where the screen would cut it off.
void Dropdown::PlacePopup() {
  for (const float edge : {0.0f, 1.0f}) {
    // Edge 0 with pivot 1 hangs the popup's top from the lower edge; edge 1 with pivot 0 stands it
    // on the upper one. The second try stays, whether it fits or not.
    Placement placement = m_popup->placement();
    placement.anchorMin.y = placement.anchorMax.y = edge;
    placement.pivot.y = 1 - edge;
    m_popup->SetPlacement(placement);
    RebuildLayout(*m_popup);
    if (ScreenRect(*m_popup).min.y >= 0) return;
  }
}

}  // namespace qf
