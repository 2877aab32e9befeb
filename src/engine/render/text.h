#pragma once

#include "engine/render/graphic.h"
#include "engine/render/text_style.h"

namespace qf {

class TextLayout;

/// A label in its node's rectangle; a side of length zero sets no limit. It is laid out only when it is measured or
/// drawn. It knows the tags `<b>`, `<color=#RRGGBB>`, `<u>`, `<link=id>`, `<sprite=short/name>` and `<br>`.
class Text : public Graphic {
 public:
  Text();
  ~Text() override;
  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& text() const { return m_text; }
  void SetText(std::string_view text);
  /// As it reads, without its tags.
  [[nodiscard]] std::string PlainText() const;

  [[nodiscard]] const TextFormat& format() const { return m_format; }
  void SetFormat(const TextFormat& format);
  [[nodiscard]] float fontSize() const { return m_format.fontSize; }
  void SetFontSize(float size);
  [[nodiscard]] const TextEffects& effects() const { return m_effects; }
  void SetEffects(const TextEffects& effects) { m_effects = effects; }

  /// Tags are not characters.
  [[nodiscard]] int characterCount() const;
  /// Draws only the first so many, each where it is in the whole text. None draws all.
  void SetVisibleCharacters(std::optional<int> count) { m_visibleCharacters = count; }
  [[nodiscard]] std::optional<int> visibleCharacters() const { return m_visibleCharacters; }

  /// After wrapping and shrinking.
  [[nodiscard]] int lineCount() const;
  [[nodiscard]] float fittedFontSize() const;
  [[nodiscard]] bool overflows() const;

  // Points and rectangles are in the node's space; offsets are bytes into `text()`.

  [[nodiscard]] std::optional<std::string> LinkAt(Vec2 point) const;
  /// The caret before that offset: no width, and as high as its line.
  [[nodiscard]] Rect CaretRect(std::size_t offset) const;
  [[nodiscard]] std::size_t CaretOffsetAt(Vec2 point) const;

  [[nodiscard]] Rect localBounds() const override;
  /// Where its letters stand, which may be less than its rectangle.
  [[nodiscard]] Rect letterBounds() const;
  /// At its full font size and without wrapping.
  [[nodiscard]] Vec2 PreferredSize() const override;
  [[nodiscard]] float PreferredHeight(float width) const override;
  void Draw(Painter& painter) const override;

 private:
  void Invalidate();
  [[nodiscard]] TextLayout& Shaped() const;
  [[nodiscard]] const TextLayout& Arranged() const;

  std::string m_text;
  TextFormat m_format;
  TextEffects m_effects;
  std::optional<int> m_visibleCharacters;
  mutable std::unique_ptr<TextLayout> m_layout;
  mutable bool m_shaped = false;
};

}  // namespace qf
