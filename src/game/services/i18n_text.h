#pragma once

#include <string>
#include <vector>

#include "base/format.h"
#include "engine/scene/component.h"

namespace qf::game {

class I18N;

/// Shows a localised text in the `Text` beside it, and again when new texts arrive.
///
///     <text style="heading"><I18NText key="settings.title"/></text>
class I18NText : public Component {
 public:
  void Describe(Fields& f) override { f("key", m_key); }

  [[nodiscard]] const std::string& key() const { return m_key; }

  template <class... Args>
  void SetKey(std::string_view key, const Args&... parameters) {
    m_key = key;
    m_parameters = {ToText(parameters)...};
    Show();
  }

 private:
  void OnCreated() override;
  void Show();

  std::string m_key;
  std::vector<std::string> m_parameters;
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
