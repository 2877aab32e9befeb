/*
 * Turns a tap into the id of the link under it, after moving the tap from screen space to the
 * node's own; a tap between links emits nothing.
 */
#include "engine/ui/text_links.h"

#include "engine/render/canvas.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"

namespace qf {

bool TextLinks::IsInteractable() const { return CanvasGroup::AllowsInteraction(node()); }

void TextLinks::OnPointerClick(const Pointer& pointer) {
  const Text* text = node().Get<Text>();
  if (!text || !IsInteractable()) return;
  if (const auto link = text->LinkAt(ScreenToLocal(node(), pointer.position))) Follow(*link);
}

void TextLinks::OnCreated() {
  if (Text* text = node().Get<Text>()) text->SetRaycastTarget(true);
}

}  // namespace qf
