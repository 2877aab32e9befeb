/*
 * Helpers that fill in or switch off the labels and buttons of views, passing over a text that is
 * absent, and that print a duration as a clock reading.
 */
#include "cranwork/tools/canvas_view.h"

#include "engine/render/text.h"
#include "engine/ui/button.h"

namespace qf::cranwork {
namespace {

std::string Padded(std::int64_t value, int digits) {
  std::string text = std::to_string(value);
  if (std::ssize(text) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace

void SetupButton(Button& button, bool interactable, std::string_view label) {
  button.node().SetActive(true);
  button.SetInteractable(interactable);
  if (Text* text = button.node().FindInChildren<Text>(Search::All)) text->SetText(label);
}

void HideButton(Button& button) { button.node().SetActive(false); }

void SetText(const Handle<Text>& label, std::string_view text) {
  if (label) label->SetText(text);
}

std::string TimeOfDay(Millis duration, int hourDigits) {
  // A negative duration reads as zero, and full days drop out: 90,061,000 ms are 90,061 s, or 25
  // hours, 1 minute and 1 second, shown as "01:01:01".
  const std::int64_t seconds = std::max<Millis>(duration, 0) / 1000;
  return Padded(seconds / 3600 % 24, hourDigits) + ":" + Padded(seconds / 60 % 60, 2) + ":" + Padded(seconds % 60, 2);
}

}  // namespace qf::cranwork
