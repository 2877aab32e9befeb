#pragma once

#include <string>

#include "engine/ui/text_input.h"

namespace qf {

/// A text field that takes only some characters, such as those of a file name. What is typed or pasted loses the
/// others; a text set from code is filtered too.
class FilteredTextInput final : public TextInput {
 public:
  /// `allowed` lists characters and ranges, as in "a-z0-9_-". Empty allows everything.
  void Describe(Fields& f) override;

  void SetAllowedCharacters(std::string allowed) { m_allowed = std::move(allowed); }
  [[nodiscard]] bool Allows(char32_t character) const;
  /// The text without what is not allowed.
  [[nodiscard]] std::string Filter(std::string_view utf8) const;
  void SetFilteredText(std::string_view text) { SetText(Filter(text)); }

  void OnText(std::string_view utf8) override;

 private:
  std::string m_allowed;
};

}  // namespace qf
