#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace qf {
class Application;
class Button;
class Text;
}  // namespace qf

namespace qf::vendors {

/// The sheet that a stand-in shows in place of a platform's own, over everything: a title, what it does (and that
/// nothing leaves the machine), and two answers. The back key answers no, as on the platform.
class StandInSheet final : public Component {
 public:
  using OnAnswer = std::function<void(bool accepted)>;

  /// From the template of that name, kept across scenes until it is answered.
  static StandInSheet& Open(Application& app, std::string_view templateName);

  void Describe(Fields& f) override;
  void Show(std::string_view title, std::string_view terms, OnAnswer onAnswer);

 private:
  void OnCreated() override;
  void OnFrame() override;
  void Answer(bool accepted);

  Handle<Text> m_title;
  Handle<Text> m_terms;
  Handle<Button> m_acceptButton;
  Handle<Button> m_cancelButton;
  OnAnswer m_onAnswer;
  std::int64_t m_frameShown = 0;
};

}  // namespace qf::vendors
