/*
 * Hands the fields of a text's format and of its effects, each with its name, to a `Fields`
 * visitor.
 */
#include "engine/render/text_style.h"

namespace qf {

void TextFormat::Describe(Fields& f) {
  f("font", font);
  f("fontSize", fontSize);
  f("minFontSize", minFontSize);
  f("lineSpacing", lineSpacing);
  f("align", align);
  f("verticalAlign", verticalAlign);
  f("wrap", wrap);
  f("ellipsis", ellipsis);
  f("rich", rich);
  // Checked last, so that it sees what the visitor filled in; 0 throws too.
  if (fontSize <= 0 || lineSpacing <= 0) throw JsonError("fontSize and lineSpacing must be above 0");
}

void TextEffects::Describe(Fields& f) {
  f("outline", outline);
  f("outlineColor", outlineColor);
  f("shadow", shadow);
  f("shadowColor", shadowColor);
}

}  // namespace qf
