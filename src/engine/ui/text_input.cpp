/*
 * Edits a line of UTF-8 text at a caret kept as a byte offset. Typing, pasting, deleting and
 * `SetText` all end in `Replace`, which builds the new text, stores it, moves the caret, updates
 * the labels and then tells the listeners. While the field has the focus, `OnLateFrame` places and
 * blinks the caret and slides the label so that the caret stays in view.
 */
#include "engine/ui/text_input.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

constexpr double kBlinkSeconds = 1;

// Bytes of the form 10xxxxxx continue a character: in C3 A9 only C3 starts one, so the caret steps
// over both bytes at once.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Without the cast, a signed `char` would make the bytes from 0x80 up negative, and they would
// count as control characters.
bool IsControl(char byte) { return static_cast<unsigned char>(byte) < ' ' || byte == '\x7F'; }

std::size_t Before(std::string_view text, std::size_t offset) {
  while (offset > 0 && !StartsCharacter(text[--offset])) continue;
  return offset;
}

std::size_t After(std::string_view text, std::size_t offset) {
  while (offset < text.size() && ++offset < text.size() && !StartsCharacter(text[offset])) continue;
  return offset;
}

}  // namespace

void TextInput::Describe(Fields& f) {
  Control::Describe(f);
  f("text", m_text);
  f("characterLimit", m_characterLimit);
  f("textLabel", m_label);
  f("placeholderLabel", m_placeholder);
  f("caret", m_caret);
}

void TextInput::SetText(std::string_view text) { Replace(0, m_text.size(), text); }

void TextInput::SetCharacterLimit(int limit) {
  m_characterLimit = limit;
  // Puts the text through `Replace` again to cut what is over the new limit. The view passed is of
  // `m_text` itself, so `Replace` must not change that before it has read all of `inserted`.
  SetText(m_text);
}

bool TextInput::isFocused() const { return app().input().focus() == this; }

void TextInput::Focus() {
  app().input().SetFocus(this);
  MoveCaret(m_text.size());
}

void TextInput::OnPointerClick(const Pointer& pointer) {
  if (!IsInteractable()) return;
  if (!isFocused()) {
    PlaySound();
    Focus();
  } else if (m_label) {
    MoveCaret(m_label->CaretOffsetAt(ScreenToLocal(m_label->node(), pointer.position)));
  }
}

void TextInput::OnText(std::string_view utf8) { Replace(m_caretOffset, m_caretOffset, utf8, true); }

void TextInput::OnKey(Key key) {
  switch (key) {
    case Key::Backspace: return Replace(Before(m_text, m_caretOffset), m_caretOffset, "");
    case Key::Delete: return Replace(m_caretOffset, After(m_text, m_caretOffset), "");
    case Key::Left: return MoveCaret(Before(m_text, m_caretOffset));
    case Key::Right: return MoveCaret(After(m_text, m_caretOffset));
    case Key::Home: return MoveCaret(0);
    case Key::End: return MoveCaret(m_text.size());
    case Key::Paste: return OnText(app().device().clipboard());
    case Key::Back: return app().input().SetFocus(nullptr);
    // The focus goes first; the other way round, this would take away a focus that a listener of
    // `m_onSubmit` had just set.
    case Key::Enter: app().input().SetFocus(nullptr); return m_onSubmit.Emit(std::string(m_text));
  }
}

void TextInput::OnFocusLost() {
  if (m_caret) m_caret->SetActive(false);
  if (m_label) m_label->node().SetPosition({0, m_label->node().position().y});
  m_onEndEdit.Emit(std::string(m_text));
}

void TextInput::OnEnabled() {
  Control::OnEnabled();
  Show();
}

void TextInput::OnDisabled() { app().input().DropFocus(*this); }

void TextInput::OnLateFrame() {
  if (!isFocused()) return;
  if (!IsInteractable()) return app().input().SetFocus(nullptr);
  if (!m_label || !m_caret) return;

  Node& label = m_label->node();
  const float caretX = m_label->CaretRect(m_caretOffset).min.x;
  m_caret->SetPosition({caretX - label.rect().min.x, 0});
  // Counted from the last move, so the caret shows for the first half second after each one and
  // does not blink away during typing.
  m_caret->SetActive(std::fmod(app().time().unscaledTime() - m_caretMovedAt, kBlinkSeconds) < kBlinkSeconds / 2);

  const float room = label.parent()->size().x - m_caret->size().x;
  // First takes back a shift that shortened text no longer needs, then moves only as far as the
  // caret requires. With room for 200 and the caret at the end of 300, the label goes to -100;
  // with the caret then at 50, it goes to -50.
  float shift = std::max(label.position().x, std::min(room - m_label->PreferredSize().x, 0.0f));
  shift = std::min(std::max(shift, -m_caret->position().x), room - m_caret->position().x);
  label.SetPosition({shift, label.position().y});
}

void TextInput::Replace(std::size_t from, std::size_t to, std::string_view inserted, bool filtered) {
  std::string text = m_text.substr(0, from);
  const std::string tail = m_text.substr(to);
  auto count = std::ranges::count_if(text + tail, StartsCharacter);
  for (std::size_t start = 0; start < inserted.size();) {
    const std::size_t end = After(inserted, start);
    const std::string_view character = inserted.substr(start, end - start);
    start = end;
    if (IsControl(character.front())) continue;
    if (filtered && m_filter && !m_filter(text + tail, text.size(), character)) continue;
    // Comes after the other tests, so that dropped characters use up none of the limit. With a
    // limit of 5 and 4 characters kept, "abc" adds only the "a".
    if (m_characterLimit > 0 && ++count > m_characterLimit) break;
    text += character;
  }
  const std::size_t caret = text.size();
  text += tail;
  const bool changed = std::exchange(m_text, text) != text;
  // Has to follow the exchange, because `MoveCaret` clamps to the length of `m_text`.
  MoveCaret(caret);
  Show();
  if (changed) m_onValueChanged.Emit(text);
}

void TextInput::MoveCaret(std::size_t offset) {
  m_caretOffset = std::min(offset, m_text.size());
  m_caretMovedAt = app().time().unscaledTime();
}

void TextInput::Show() {
  if (m_label) m_label->SetText(m_text);
  if (m_placeholder) m_placeholder->SetActive(m_text.empty());
}

}  // namespace qf
