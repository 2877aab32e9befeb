/*
 * Greys a control's pictures while its own flag is off and answers whether a pointer may use it.
 * Enabling and a changed flag both end in `UpdateGrey`, which undoes its earlier greying before it
 * decides afresh.
 */
#include "engine/ui/control.h"

#include "engine/application.h"
#include "engine/audio/audio.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace qf {

void Control::Describe(Fields& f) {
  f("interactable", m_interactable);
  f("greyOut", m_greyOut);
  f("sound", m_sound);
  f("image", m_image);
}

void Control::SetInteractable(bool interactable) {
  // Until the component runs only the flag is stored; `OnEnabled` applies it later.
  if (std::exchange(m_interactable, interactable) != interactable && isRunning()) UpdateGrey();
}

bool Control::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(node()); }

Image* Control::image() const { return m_image ? m_image.get() : node().Get<Image>(); }

void Control::OnEnabled() { UpdateGrey(); }

void Control::PlaySound() const { app().audio().PostEvent(m_sound); }

// Pictures that are grey for a reason of their own are left so.
void Control::UpdateGrey() {
  for (const auto& picture : std::exchange(m_greyed, {})) {
    if (picture) picture->SetGrey(false);
  }
  if (m_interactable || !m_greyOut) return;
  for (SpriteGraphic* picture : node().FindAllInChildren<SpriteGraphic>(Search::All)) {
    // Only what turns grey here is remembered, so the next call restores just these.
    if (!picture->grey()) m_greyed.emplace_back(picture)->SetGrey(true);
  }
}

}  // namespace qf
