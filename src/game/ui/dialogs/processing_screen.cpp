#include "game/ui/dialogs/processing_screen.h"

#include "engine/application.h"
#include "engine/render/text.h"
#include "game/services/i18n.h"

namespace qf::game {
namespace {

constexpr float kEllipsisSeconds = 0.5f;
/// The unseen dots keep the width the same.
constexpr const char* kEllipses[] = {" <color=#0000>...</color>", " .<color=#0000>..</color>",
                                     " ..<color=#0000>.</color>", " ..."};

}  // namespace

void ProcessingScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_text", m_text);
}

void ProcessingScreen::Populate() {
  // Shown again, it takes the new delay with the new text.
  whileShown().End();
  Routines& routines = app().routines();
  const std::string& key = data().localizationKey;
  routines.Start(whileShown(), CycleEllipsis(m_i18n->Get(key.empty() ? "screen.in_game_loading.processing" : key)));
  if (data().hideDelay < Data::kNever) {
    routines.Start(whileShown(), After(Seconds(data().hideDelay), [this] { Hide(); }));
  }
}

Routine ProcessingScreen::CycleEllipsis(std::string text) {
  for (std::size_t step = 1;; ++step) {
    m_text->SetText(text + kEllipses[step % std::size(kEllipses)]);
    co_await Seconds(kEllipsisSeconds);
  }
}

}  // namespace qf::game
