#pragma once

#include <functional>

#include "base/signal.h"
#include "engine/ui/control.h"

namespace qf {

class Text;

/// One line of text that the player types. A tap gives it the keyboard.
class TextInput : public Control, public IKeyboardHandler {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& text() const { return m_text; }
  /// Control characters, and what lies beyond the limit, are dropped.
  void SetText(std::string_view text);
  /// In characters; zero is no limit.
  void SetCharacterLimit(int limit);

  /// Asked before each typed or pasted character goes in, with the text so far and the byte offset where it would;
  /// a character that it refuses is dropped. `SetText` is not filtered.
  using CharacterFilter = std::function<bool(std::string_view text, std::size_t offset, std::string_view character)>;
  void SetCharacterFilter(CharacterFilter filter) { m_filter = std::move(filter); }

  [[nodiscard]] bool isFocused() const;
  void Focus();

  [[nodiscard]] const Signal<const std::string&>& onValueChanged() const { return m_onValueChanged; }
  /// The enter key, which also ends the editing.
  [[nodiscard]] const Signal<const std::string&>& onSubmit() const { return m_onSubmit; }
  /// It lost the keyboard.
  [[nodiscard]] const Signal<const std::string&>& onEndEdit() const { return m_onEndEdit; }

  void OnPointerClick(const Pointer& pointer) override;
  void OnText(std::string_view utf8) override;
  void OnKey(Key key) override;
  void OnFocusLost() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnLateFrame() override;
  void Replace(std::size_t from, std::size_t to, std::string_view inserted, bool filtered = false);
  void MoveCaret(std::size_t offset);
  void Show();

  std::string m_text;
  int m_characterLimit = 0;
  CharacterFilter m_filter;
  /// Slides within its parent so that the caret stays in view.
  Handle<Text> m_label;
  Handle<Node> m_placeholder;
  /// A child of the label.
  Handle<Node> m_caret;
  std::size_t m_caretOffset = 0;
  double m_caretMovedAt = 0;
  Signal<const std::string&> m_onValueChanged;
  Signal<const std::string&> m_onSubmit;
  Signal<const std::string&> m_onEndEdit;
};

}  // namespace qf
