#pragma once

#include <string>
#include <vector>

#include "base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/references.h"

namespace qf {
class Button;
class Text;
}  // namespace qf

// The base of the sample front end's views: plain widgets that show the framework's entities and drive them by hand.
namespace qf::cranwork {

class CanvasView : public Component {
 public:
  /// Lets go of what `Initialize` took: subscriptions, entities and services.
  virtual void Cleanup() = 0;

 protected:
  /// `count` entries of a list, reusing the `T`s below this view (inactive ones too) and cloning the first of them as
  /// needed; surplus ones are switched off, and none is destroyed. With no `T` below, none at all, whatever the count.
  template <class T>
  [[nodiscard]] std::vector<T*> CreateViews(int count) {
    std::vector<T*> found = node().FindAllInChildren<T>(Search::All);
    if (found.empty()) return {};
    T& prototype = *found.front();
    std::vector<T*> views;
    for (int i = 0; i < count; ++i) {
      T* view =
          i < std::ssize(found) ? found[i] : Clone(prototype.node(), *prototype.node().parent()).template Get<T>();
      view->node().SetActive(true);
      views.push_back(view);
    }
    for (int i = count; i < std::ssize(found); ++i) found[i]->node().SetActive(false);
    return views;
  }
};

/// Shows a button with a label, and whether it can be pressed.
void SetupButton(Button& button, bool interactable, std::string_view label);
void HideButton(Button& button);
void SetText(const Handle<Text>& label, std::string_view text);
/// Hours within the day, minutes and seconds, as "01:02:05"; the hours have at least `hourDigits` digits.
[[nodiscard]] std::string TimeOfDay(Millis duration, int hourDigits);

}  // namespace qf::cranwork
