/*
 * Puts the gallery in the scene and wires its buttons, so that clicks change a label and a dialog.
 */
#include "support/gallery.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"

namespace qf {

Node& OpenGallery(Application& app, Lifetime& mounts) {
  for (const char* folder : {"../share/quillfens/assets", "gallery-assets"}) {
    mounts += app.assets().Mount(std::make_shared<FolderSource>(ProgramFolder() / folder));
  }
  // Looked up by name among the mounted assets, so the mounts come first.
  Node& gallery = Template::Named(app, "gallery/scene")->Instantiate(app.scenes().scene());
  const auto onClick = [&](std::string_view button, std::function<void()> action) {
    // The gallery's own lifetime holds the subscription, so it ends with the node that the
    // handlers refer to.
    gallery.lifetime() += gallery.Find(button)->Get<Button>()->onClick().Subscribe(std::move(action));
  };
  // The count lives in the handler and starts at 0, so the first click shows 1.
  onClick("collect", [&, glow = 0]() mutable { gallery.Find("glow/label")->Get<Text>()->SetText(ToText(++glow)); });
  onClick("open", [&] { gallery.Find("gift")->SetActive(true); });
  for (const char* button : {"gift/claim", "gift/close"}) {
    onClick(button, [&] { gallery.Find("gift")->SetActive(false); });
  }
  return gallery;
}

}  // namespace qf
