#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/tools/editor/context.h"
#include "cranwork/tools/editor/editor_data_provider.h"
#include "engine/scene/template.h"

namespace qf {
class Button;
class Dropdown;
class FilteredTextInput;
class Slider;
class Text;
class TextInput;
}  // namespace qf

// The editor's dialogs: each picks from a list that it builds when it opens, and hands the choice to one operation
// of the editor. A list that is empty disables the confirm button.
namespace qf::cranwork {

class PlotPointBaseActor;
class PlotPointEditor;
struct PlotPointWordsActorData;

class BasicDialog : public DialogContextReceiver {
 public:
  void Describe(Fields& f) override;
  /// Leaves the dialog: selects the mode of the provider on its own node, or the default one.
  virtual void CloseDialog();

 protected:
  void OnCreated() override;
  virtual void HandleConfirmClick() {}
  virtual void HandleCancelClick() {}
  /// Keeps the dropdown's value within its options, and lets confirm be pressed only while there is a choice.
  void ClampChoice(Dropdown& dropdown, bool hasChoice);

  Handle<Button> _confirmButton;
  Handle<Button> _cancelButton;
  Handle<Node> _dialog;
  Handle<PlotPointEditor> _editor;
};

class AddActionDialog final : public BasicDialog {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void HandleConfirmClick() override;

  Handle<Dropdown> _actionDropdown;
  std::vector<std::shared_ptr<IPlotPointActionDataAsset>> _actions;
};

class LoadSequenceDialog final : public BasicDialog {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void HandleConfirmClick() override;

  Handle<Dropdown> _sequenceDropdown;
  /// Why the chosen sequence could not be opened.
  Handle<Text> _warning;
  std::vector<std::shared_ptr<PlotPointSequenceData>> _sequences;
};

class ConfirmationPopup;

/// Deletes a saved sequence once the confirmation popup, when there is one, has been answered yes.
class DeleteSequenceDialog final : public BasicDialog {
 public:
  static constexpr std::string_view NO_OPTIONS = "No Saved Sequences to Delete";

  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void HandleConfirmClick() override;
  void Delete(const std::string& id);

  Handle<Dropdown> _sequenceDropdown;
  Handle<ConfirmationPopup> _confirmationPopup;
  std::vector<std::shared_ptr<IPlotPointSequenceDataAsset>> _sequenceAssets;
};

class SwapSceneryDialog final : public BasicDialog {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void HandleConfirmClick() override;

  Handle<Dropdown> _sceneryDropdown;
  std::vector<TemplateRef> _sceneryTemplates;
};

/// The selected actor's layer and offset.
class EditLayerDialog final : public BasicDialog {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;
  void HandleActorSelected(PlotPointBaseActor& actor);

 private:
  void OnCreated() override;
  void HandleConfirmClick() override;

  Handle<Dropdown> _layerDropdown;
  Handle<Slider> _offsetSlider;
  Handle<TextInput> _offsetInput;
};

/// The words of the selected text or bubble, and the size of a text's letters, whose box grows with them; a bubble
/// fits its words to its body.
class EditTextDialog final : public BasicDialog {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void OnCreated() override;
  void HandleConfirmClick() override;
  /// The selected actor's words, while it is on the stage.
  [[nodiscard]] const PlotPointWordsActorData* SelectedWords() const;
  void ShowSelected();

  Handle<TextInput> _textInput;
  Handle<Slider> _sizeSlider;
  Handle<Text> _sizeText;
  /// Hidden for a bubble.
  Handle<Node> _sizeRow;
};

/// Saves the sequence on show under the id typed, to its file in the story's sources. An id that a saved sequence
/// has already shows that sequence's place, which is then kept.
class SaveSequenceDialog final : public BasicDialog {
 public:
  static constexpr std::string_view DUPLICATE_WARNING =
      "Warning:\n\nSequence with ID \"{0}\" already exists in collection {1}.\n\nPlease Delete \"{0}\" or rename this "
      "one";
  static constexpr std::string_view DEFAULT_FILE_SELECT_TEXT = "Select File Location";

  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void OnCreated() override;
  void HandleConfirmClick() override;
  void OnIdInput(const std::string& text);
  void ForceValues(const IPlotPointSequenceDataAsset& asset);
  void OnFileLocationButton();
  void ShowLocation(std::string_view location);

  Handle<Button> _fileLocationButton;
  Handle<Text> _fileLocationText;
  Handle<FilteredTextInput> _idInput;
  Handle<Dropdown> _collectionsDropdown;
  Handle<Dropdown> _activationConditionDropdown;
  /// The rows of the two dropdowns, hidden while there is nothing to choose from.
  Handle<Node> _collectionsRow;
  Handle<Node> _activationConditionRow;
  Handle<Text> _warning;
  int _chosenActivation = 0;
  int _chosenCollection = 0;
  std::string _chosenOutput;
  std::string _previousPath;
  std::string _forcedOutput;
  std::vector<std::string> _collectionIds;
  std::shared_ptr<IPlotPointSequenceDataAsset> _existingSequenceAsset;
  std::vector<std::shared_ptr<IPlotPointActivationConditionDataAsset>> _activationConditions;
  Lifetime _whileOpen;
};

/// A question with three ways out.
class ConfirmationPopup final : public Component {
 public:
  void Describe(Fields& f) override;
  void Initialize(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                  std::function<void()> onDeny, std::function<void()> onCancel = {});
  void CloseDialog() { node().SetActive(false); }

 private:
  Handle<Text> _title;
  Handle<Text> _text;
  Handle<Button> _confirmButton;
  Handle<Button> _denyButton;
  Handle<Button> _cancelButton;
  Lifetime _buttons;
};

}  // namespace qf::cranwork
