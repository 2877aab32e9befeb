#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
class Text;
}  // namespace qf

namespace qf::game {

class I18N;
class ServerClock;
struct SavedGameData;

/// A card that sums one save up. It stands on the node of its `Button`.
class SelectableSavedGameItem final : public Component {
 public:
  static constexpr std::string_view CURRENCY_AMOUNT_FORMAT = "0000";
  static constexpr float kUnselectedScale = 0.9f;

  void Describe(Fields& f) override;

  /// Fills it, and puts it upright in the middle of its parent.
  void Setup(const SavedGameData& save);
  void Select();
  void Unselect(bool animated);

  [[nodiscard]] bool isLocal() const { return m_isLocal; }
  [[nodiscard]] Button& button() const;

 private:
  void ShowSelected(bool selected);

  bool m_isLocal = false;
  Handle<Text> m_title;
  Handle<Text> m_date;
  Handle<Text> m_episode;
  Handle<Text> m_softCurrencyAmount;
  Handle<Text> m_hardCurrencyAmount;
  Handle<Text> m_buttonText;
  Handle<Node> m_checkMark;
  Injected<I18N> m_i18n{this};
  Injected<ServerClock> m_serverClock{this};
};

}  // namespace qf::game
