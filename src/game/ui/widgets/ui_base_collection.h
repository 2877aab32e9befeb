#pragma once

#include <functional>
#include <vector>

#include "base/format.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"

namespace qf::game {

/// The base of a panel that lists items, and tells how many of them the player owns.
template <class Item>
class UIBaseCollection : public Component {
 public:
  static constexpr std::string_view RATIO_FORMAT = "{0}/{1}";

  void Describe(Fields& f) override {
    f("m_ratioLabel", m_ratioLabel);
    f("m_defaultContainer", m_defaultContainer);
    f("m_closeButton", m_closeButton);
  }

  [[nodiscard]] const std::vector<Handle<Item>>& Items() const { return m_items; }

 protected:
  void OnCreated() override {
    if (!m_closeButton) return;
    lifetime() += m_closeButton->onClick().Subscribe([this] {
      if (const auto callback = m_closeCallback) callback();
    });
  }

  void ShowRatio(int total) { m_ratioLabel->SetText(Format(RATIO_FORMAT, m_ratioAmount, total)); }

  /// The items' parent.
  Handle<Node> m_defaultContainer;
  std::vector<Handle<Item>> m_items;
  int m_ratioAmount = 0;
  std::function<void()> m_closeCallback;

 private:
  Handle<Text> m_ratioLabel;
  Handle<Button> m_closeButton;
};

}  // namespace qf::game
