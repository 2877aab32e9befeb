/*
 * Runs the editor's dialogs, which are context receivers: becoming active refills their widgets
 * from the editor, and confirming hands the choice back to it. Most keep a vector in the same
 * order as their dropdown's rows, and the chosen row is an index into it, so the two must be
 * filled together. Closing is itself a request for another mode, made through the provider on the
 * dialog's node. The save dialog also tells a new id from one already saved, and the popup puts a
 * question with three answers.
 */
#include "cranwork/tools/editor/editor_dialogs.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/tools/editor/plot_point_editor.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/filtered_text_input.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {

void BasicDialog::Describe(Fields& f) {
  ContextReceiver::Describe(f);
  f("_confirmButton", _confirmButton);
  f("_cancelButton", _cancelButton);
  f("_dialog", _dialog);
  f("_editor", _editor);
}

// Confirming leaves the closing to `HandleConfirmClick`, so a dialog whose action fails can stay
// open; cancelling closes here. A dialog that overrides this must call it, or its buttons do
// nothing.
void BasicDialog::OnCreated() {
  lifetime() += _confirmButton->onClick().Subscribe([this] { HandleConfirmClick(); });
  if (_cancelButton)
    lifetime() += _cancelButton->onClick().Subscribe([this] {
      HandleCancelClick();
      CloseDialog();
    });
}

void BasicDialog::CloseDialog() {
  // The mode that the provider asks for goes through the controller, which then toggles this
  // dialog like any other receiver. Without a provider on the node nothing happens.
  if (auto* provider = node().Get<ContextProvider>()) provider->ProvideContext();
}

// Keeps the former choice where the new list is long enough: row 5 of a list that now has 3
// becomes row 2. `hasChoice` is passed separately because a list may hold a placeholder row that
// can't be chosen.
void BasicDialog::ClampChoice(Dropdown& dropdown, bool hasChoice) {
  const int count = static_cast<int>(dropdown.options().size());
  // The inner max keeps the upper bound at 0 for an empty list; `std::clamp` requires that it
  // isn't below the lower one.
  dropdown.SetValueWithoutNotify(std::clamp(dropdown.value(), 0, std::max(count - 1, 0)));
  _confirmButton->SetInteractable(hasChoice);
}

void AddActionDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_actionDropdown", _actionDropdown);
}

void AddActionDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (!active) return;
  // Kept in the order of the rows, as confirming uses the row number to pick from it.
  _actions = _editor->dataProvider().GetAllAssets<IPlotPointActionDataAsset>();
  std::vector<std::string> names;
  for (const auto& asset : _actions) names.push_back(asset->name());
  _actionDropdown->SetOptions(std::move(names));
  ClampChoice(*_actionDropdown, !_actions.empty());
}

void AddActionDialog::HandleConfirmClick() {
  const int chosen = _actionDropdown->value();
  // Also covers an empty list, where row 0 isn't below a size of 0.
  if (chosen < 0 || chosen >= static_cast<int>(_actions.size())) return;
  _editor->AddAction(_actions[static_cast<std::size_t>(chosen)]->data);
  CloseDialog();
}

void LoadSequenceDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_sequenceDropdown", _sequenceDropdown);
  f("_warning", _warning);
}

void LoadSequenceDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (!active) return;
  // Hides the message that an earlier failed attempt may have left.
  if (_warning) _warning->node().SetActive(false);
  _sequences = _editor->dataProvider().GetAllData<PlotPointSequenceData>();
  std::vector<std::string> ids;
  for (const auto& sequence : _sequences) ids.emplace_back(sequence->id());
  _sequenceDropdown->SetOptions(std::move(ids));
  ClampChoice(*_sequenceDropdown, !_sequences.empty());
}

void LoadSequenceDialog::HandleConfirmClick() {
  const int chosen = _sequenceDropdown->value();
  if (chosen < 0 || chosen >= static_cast<int>(_sequences.size())) return;
  // The chosen record itself is handed over, not its id, so the row decides between a working copy
  // and a record as read that share an id.
  const PlotPointSequenceData& sequence = *_sequences[static_cast<std::size_t>(chosen)];
  try {
    // All its frames are looked up before anything changes, so a failure leaves the editor as it was.
    _editor->LoadSequence(sequence, 0);
  } catch (const std::exception& error) {
    LogError("[LoadSequenceDialog] {0} cannot be opened: {1}", sequence.id(), error.what());
    // The dialog stays open with the reason, so that another sequence can be chosen. The label is
    // optional; the log gets the error either way.
    if (_warning) {
      _warning->SetText(Format("{0} cannot be opened: {1}.", sequence.id(), error.what()));
      _warning->node().SetActive(true);
    }
    return;
  }
  CloseDialog();
}

void DeleteSequenceDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_sequenceDropdown", _sequenceDropdown);
  f("_confirmationPopup", _confirmationPopup);
}

void DeleteSequenceDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (!active) return;
  _sequenceAssets = _editor->dataProvider().GetAllAssets<IPlotPointSequenceDataAsset>();
  std::vector<std::string> ids;
  for (const auto& asset : _sequenceAssets) ids.push_back(asset->id());
  // The placeholder is a row without an asset. The confirm button follows the assets instead of
  // the rows, and the range check on confirming rejects row 0 as well.
  if (ids.empty()) ids.emplace_back(NO_OPTIONS);
  _sequenceDropdown->SetOptions(std::move(ids));
  ClampChoice(*_sequenceDropdown, !_sequenceAssets.empty());
}

void DeleteSequenceDialog::HandleConfirmClick() {
  const int chosen = _sequenceDropdown->value();
  if (chosen < 0 || chosen >= static_cast<int>(_sequenceAssets.size())) return;
  // Copied, because the popup's callbacks run later and can't rely on the list staying as it is.
  const std::string id = _sequenceAssets[static_cast<std::size_t>(chosen)]->id();
  // Without a popup the deletion goes ahead at once.
  if (!_confirmationPopup) return Delete(id);
  // The question takes the dialog's place: keeping the sequence brings the dialog back, cancelling leaves it.
  if (_dialog) _dialog->SetActive(false);
  _confirmationPopup->Initialize(
      "Delete " + id + "?", "Its file goes from the story. This cannot be undone.", [this, id] { Delete(id); },
      [this] {
        if (_dialog) _dialog->SetActive(true);
      },
      [this] { CloseDialog(); });
}

void DeleteSequenceDialog::Delete(const std::string& id) {
  // Looked up before the deletion, while the sequence is still there to be found. A sequence need
  // not belong to a collection.
  const auto collection = _editor->GetCollectionForSequence(id);
  _editor->DeleteSequence(id, collection ? collection->id() : "");
  CloseDialog();
}

void SwapSceneryDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_sceneryDropdown", _sceneryDropdown);
}

void SwapSceneryDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (!active) return;
  // Fetched again on each opening, in the order of the rows, so the row number on confirming picks
  // the template shown.
  _sceneryTemplates = _editor->GetAllSceneryTemplates();
  std::vector<std::string> names;
  for (const auto& scenery : _sceneryTemplates) names.push_back(scenery->name());
  _sceneryDropdown->SetOptions(std::move(names));
  ClampChoice(*_sceneryDropdown, !_sceneryTemplates.empty());
}

void SwapSceneryDialog::HandleConfirmClick() {
  const int chosen = _sceneryDropdown->value();
  if (chosen < 0 || chosen >= static_cast<int>(_sceneryTemplates.size())) return;
  _editor->SwapScenery(_sceneryTemplates[static_cast<std::size_t>(chosen)]);
  CloseDialog();
}

void EditLayerDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_layerDropdown", _layerDropdown);
  f("_offsetSlider", _offsetSlider);
  f("_offsetInput", _offsetInput);
}

void EditLayerDialog::OnCreated() {
  BasicDialog::OnCreated();
  std::vector<std::string> layers;
  // The layers are fixed, so they are listed once instead of on each opening. Row numbers are
  // converted directly to and from `PlotPointLayer`, so the names must come in the order of the
  // enum's values, starting at 0.
  for (const auto& entry : EnumNames(PlotPointLayer{})) layers.emplace_back(entry.name);
  _layerDropdown->SetOptions(std::move(layers));
  lifetime() += _offsetSlider->onValueChanged().Subscribe(
      [this](float value) { _offsetInput->SetText(ToText(static_cast<int>(std::trunc(value)))); });
  lifetime() += _editor->onActorSelected().Subscribe([this](PlotPointBaseActor& actor) { HandleActorSelected(actor); });
}

void EditLayerDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (!active) return;
  auto* selected = _editor->selectedActor();
  // An actor that has left the stage has nothing to change.
  const bool onStage = selected && selected->node().isActive();
  if (onStage) HandleActorSelected(*selected);
  _confirmButton->SetInteractable(onStage);
}

// Runs on opening and on each selection, even while the dialog is closed. An actor without data
// leaves the widgets as they were.
void EditLayerDialog::HandleActorSelected(PlotPointBaseActor& actor) {
  const auto* data = actor.data();
  if (!data) return;
  _layerDropdown->SetValueWithoutNotify(static_cast<int>(data->_layer));
  _offsetSlider->SetValueWithoutNotify(static_cast<float>(data->_layerOffset));
  // Set by hand, because the silent slider change above doesn't reach the handler that fills this
  // field.
  _offsetInput->SetText(ToText(data->_layerOffset));
}

void EditLayerDialog::HandleConfirmClick() {
  auto* selected = _editor->selectedActor();
  // Checked again, since the actor may have left the stage after the dialog opened.
  if (!selected || !selected->node().isActive()) return;
  // Brings the row into 0 to 3 before it is cast to a layer; an unset dropdown at -1 would give 0.
  const int layer = std::clamp(_layerDropdown->value(), 0, 3);
  const int offset = static_cast<int>(std::trunc(_offsetSlider->value()));
  _editor->ChangeActor(*selected, [&](PlotPointBaseActorData& data) {
    data._layer = static_cast<PlotPointLayer>(layer);
    data._layerOffset = offset;
  });
  CloseDialog();
}

void EditTextDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_textInput", _textInput);
  f("_sizeSlider", _sizeSlider);
  f("_sizeText", _sizeText);
  f("_sizeRow", _sizeRow);
}

void EditTextDialog::OnCreated() {
  BasicDialog::OnCreated();
  lifetime() += _sizeSlider->onValueChanged().Subscribe(
      [this](float value) { _sizeText->SetText(ToText(static_cast<int>(std::lround(value)))); });
  // The handle's button selects its actor as the dialog opens, in whichever order the two hear the click.
  lifetime() += _editor->onActorSelected().Subscribe([this](PlotPointBaseActor&) { ShowSelected(); });
}

// Null when nothing is selected, when the actor is off the stage, or when its data holds no words.
// A result other than null therefore also proves that an actor is selected.
const PlotPointWordsActorData* EditTextDialog::SelectedWords() const {
  const auto* selected = _editor->selectedActor();
  if (!selected || !selected->node().isActive()) return nullptr;
  return dynamic_cast<const PlotPointWordsActorData*>(selected->data());
}

void EditTextDialog::ShowSelected() {
  const auto* words = SelectedWords();
  // Set before the early return, so selecting an actor without words disables confirming, although
  // the fields keep their former contents.
  _confirmButton->SetInteractable(words != nullptr);
  if (!words) return;
  _textInput->SetText(words->_text);
  const auto* text = dynamic_cast<const PlotPointTextActorData*>(words);
  // Other actors with words, such as bubbles, have no size to edit. The slider then keeps an old
  // value, which confirming ignores because its cast to text data gives null.
  if (_sizeRow) _sizeRow->SetActive(text != nullptr);
  if (text) {
    _sizeSlider->SetValueWithoutNotify(static_cast<float>(text->_fontSize));
    _sizeText->SetText(ToText(text->_fontSize));
  }
}

void EditTextDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  if (active) ShowSelected();
}

void EditTextDialog::HandleConfirmClick() {
  auto* selected = _editor->selectedActor();
  // This also guards the dereference of `selected` below.
  if (!SelectedWords()) return;
  const std::string words = _textInput->text();
  const int size = static_cast<int>(std::lround(_sizeSlider->value()));
  _editor->ChangeActor(*selected, [&](PlotPointBaseActorData& data) {
    dynamic_cast<PlotPointWordsActorData&>(data)._text = words;
    auto* text = dynamic_cast<PlotPointTextActorData*>(&data);
    // An unchanged size leaves the box alone.
    if (!text || size == text->_fontSize) return;
    // The box grows with its letters, so that the words break where they did.
    if (text->_fontSize > 0) text->_dimensions = text->_dimensions * (static_cast<float>(size) / text->_fontSize);
    // Stored after the scaling, which needs the old size. Going from 20 to 30 scales by 1.5, so a
    // side of 200 becomes 300; storing first would make the ratio 1. An old size of 0 has no
    // ratio, and the box stays as it is.
    text->_fontSize = size;
  });
  CloseDialog();
}

void SaveSequenceDialog::Describe(Fields& f) {
  BasicDialog::Describe(f);
  f("_fileLocationButton", _fileLocationButton);
  f("_fileLocationText", _fileLocationText);
  f("_idInput", _idInput);
  f("_collectionsDropdown", _collectionsDropdown);
  f("_activationConditionDropdown", _activationConditionDropdown);
  f("_collectionsRow", _collectionsRow);
  f("_activationConditionRow", _activationConditionRow);
  f("_warning", _warning);
}

void SaveSequenceDialog::OnCreated() {
  BasicDialog::OnCreated();
  lifetime() += _fileLocationButton->onClick().Subscribe([this] { OnFileLocationButton(); });
}

// Shows the place and also decides whether saving is possible: that takes a location, an id and an
// open sequence. The location test reads the two output fields and not the argument, so they must
// be set before the call.
void SaveSequenceDialog::ShowLocation(std::string_view location) {
  _fileLocationText->SetText(location.empty() ? std::string(DEFAULT_FILE_SELECT_TEXT) : std::string(location));
  const bool located = !_forcedOutput.empty() || !_chosenOutput.empty();
  _confirmButton->SetInteractable(located && !_idInput->text().empty() && _editor->controller().sequence());
}

void SaveSequenceDialog::Toggle(bool active) {
  BasicDialog::Toggle(active);
  _collectionsDropdown->SetOptions({});
  _activationConditionDropdown->SetOptions({});
  // Ended on opening as well as on closing, because two modes in a row may both match the mask.
  // Otherwise the handlers would be subscribed twice.
  _whileOpen.End();
  if (!active) return;

  _forcedOutput.clear();
  if (_warning) _warning->node().SetActive(false);
  // The last chosen place becomes the starting point for the next choice and no longer counts as
  // chosen, so a new sequence needs its location picked again.
  if (!_chosenOutput.empty()) _previousPath = std::exchange(_chosenOutput, "");
  // Suggests the open sequence's id only for an empty field; an id typed earlier survives
  // reopening.
  if (_idInput->text().empty() && _editor->controller().sequence()) {
    _idInput->SetFilteredText(_editor->controller().sequence()->id());
  }

  auto& provider = _editor->dataProvider();
  _activationConditions = provider.GetAllAssets<IPlotPointActivationConditionDataAsset>();
  std::vector<std::string> names;
  for (const auto& condition : _activationConditions) names.push_back(condition->name());
  _activationConditionDropdown->SetOptions(std::move(names));
  _collectionIds.clear();
  for (const auto& collection : provider.GetAllData<PlotPointSequenceCollectionData>()) {
    // In the order of the rows, for `ForceValues` and for confirming.
    _collectionIds.emplace_back(collection->id());
  }
  _collectionsDropdown->SetOptions(_collectionIds);
  // Collections and their conditions are game data: without any, there is nothing to choose.
  if (_collectionsRow) _collectionsRow->SetActive(!_collectionIds.empty());
  if (_activationConditionRow) _activationConditionRow->SetActive(!_activationConditions.empty());

  // Subscribed after the lists are filled, so that filling them can't overwrite the remembered
  // picks.
  _whileOpen += _idInput->onValueChanged().Subscribe([this](const std::string& text) { OnIdInput(text); });
  _whileOpen += _activationConditionDropdown->onValueChanged().Subscribe([this](int i) { _chosenActivation = i; });
  _whileOpen += _collectionsDropdown->onValueChanged().Subscribe([this](int i) { _chosenCollection = i; });
  // Called directly, since the id may have been filled in before the subscription and may already
  // name a saved sequence. It also sets the confirm button for the first time.
  OnIdInput(_idInput->text());
}

// Switches between two states. An id that a saved sequence has shows that sequence's place,
// collection and condition and locks them; any other id unlocks them and brings back the user's
// own picks. Ids are compared exactly, on each change of the field.
void SaveSequenceDialog::OnIdInput(const std::string& text) {
  for (const auto& asset : _editor->dataProvider().GetAllAssets<IPlotPointSequenceDataAsset>()) {
    if (asset->id() != text) continue;
    ForceValues(*asset);
    _collectionsDropdown->SetInteractable(false);
    _fileLocationButton->SetInteractable(false);
    _activationConditionDropdown->SetInteractable(false);
    return;
  }
  // Must go before `ShowLocation`, as a leftover forced place would count as a location for the
  // new id and would win on confirming.
  _forcedOutput.clear();
  _existingSequenceAsset = nullptr;
  // The place is the sources' folder, so a new id moves the chosen file with it.
  if (!_chosenOutput.empty()) {
    // If the editor gives no place for the new id, the choice is dropped and `ShowLocation`
    // disables confirming.
    _chosenOutput = _editor->SaveFileLocation("Choose Save Location", text, "json", "", _previousPath).value_or("");
  }
  // `ForceValues` changes what the dropdowns show but not these remembered rows, so they can be
  // shown again here.
  _collectionsDropdown->SetValueWithoutNotify(_chosenCollection);
  _activationConditionDropdown->SetValueWithoutNotify(_chosenActivation);
  _collectionsDropdown->SetInteractable(true);
  _fileLocationButton->SetInteractable(true);
  _activationConditionDropdown->SetInteractable(true);
  ShowLocation(_chosenOutput);
}

void SaveSequenceDialog::ForceValues(const IPlotPointSequenceDataAsset& asset) {
  // Both picks are put back at the end, so that typing on from a saved id to an unused one finds
  // them unchanged.
  const int activation = _chosenActivation;
  const int collection = _chosenCollection;
  _existingSequenceAsset = _editor->dataProvider().GetAsset<IPlotPointSequenceDataAsset>(asset.id());
  // Falls back on the path kept with the asset when the editor gives none.
  _forcedOutput = (_editor->SaveFileLocation("", asset.id(), "json", "", "")).value_or(asset.file.string());
  if (const auto found = _editor->GetCollectionForSequence(asset.id())) {
    // The position in the list is the row: the third id selects row 2. A collection that isn't
    // listed leaves the dropdown as it is.
    const auto at = std::ranges::find(_collectionIds, found->id());
    if (at != _collectionIds.end())
      _collectionsDropdown->SetValueWithoutNotify(static_cast<int>(at - _collectionIds.begin()));
    for (const auto& activator : found->_activators) {
      // An activator ties a sequence to a condition by their ids. The first one for this sequence
      // decides: the inner break ends the search for the condition's row, the outer one the search
      // through the activators.
      if (activator._plotPointSequenceId != asset.id()) continue;
      for (std::size_t i = 0; i < _activationConditions.size(); ++i) {
        if (_activationConditions[i]->data->id() == activator._plotPointActivationConditionId) {
          _activationConditionDropdown->SetValueWithoutNotify(static_cast<int>(i));
          break;
        }
      }
      break;
    }
  } else if (!_collectionIds.empty()) {
    LogWarning("[SaveSequenceDialog] Sequence Asset found but could not find SequenceCollection Asset. Sequence:\n{0}",
               _chosenOutput);
  }
  ShowLocation(_forcedOutput);
  _chosenActivation = activation;
  _chosenCollection = collection;
}

void SaveSequenceDialog::OnFileLocationButton() {
  // No value means that no place was chosen, and the earlier choice then stays.
  if (auto chosen = _editor->SaveFileLocation("Choose Save Location", _idInput->text(), "json",
                                              "Choose a unique location to save the new sequence to.", _previousPath)) {
    // Copied before the move on the next line, which empties `chosen`.
    _chosenOutput = *chosen;
    _previousPath = *std::move(chosen);
  }
  ShowLocation(_chosenOutput);
}

void SaveSequenceDialog::HandleConfirmClick() {
  // An empty list is handled apart because it has no valid row. Otherwise the pick is brought into
  // range, as the list may have shrunk since: pick 4 of 2 collections takes row 1. The condition
  // below follows the same rule.
  const std::string collection = _collectionIds.empty()
                                     ? ""
                                     : _collectionIds[static_cast<std::size_t>(std::clamp(
                                           _chosenCollection, 0, static_cast<int>(_collectionIds.size()) - 1))];
  const std::string condition =
      _activationConditions.empty()
          ? ""
          : std::string(
                _activationConditions[static_cast<std::size_t>(std::clamp(
                                          _chosenActivation, 0, static_cast<int>(_activationConditions.size()) - 1))]
                    ->data->id());
  // The forced place wins, so a sequence that is already saved is written where it was and not to
  // a place chosen for another id.
  const std::string& location = _forcedOutput.empty() ? _chosenOutput : _forcedOutput;
  // Closes only after a successful save; otherwise the dialog keeps its entries for another try.
  if (_editor->SaveSequence(collection, condition, _idInput->text(), location)) return CloseDialog();
  if (_warning) {
    _warning->SetText("Not saved: a scene of the game has that name, or it cannot be written. The log says which.");
    _warning->node().SetActive(true);
  }
}

void ConfirmationPopup::Describe(Fields& f) {
  f("_title", _title);
  f("_text", _text);
  f("_confirmButton", _confirmButton);
  f("_denyButton", _denyButton);
  f("_cancelButton", _cancelButton);
}

void ConfirmationPopup::Initialize(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                                   std::function<void()> onDeny, std::function<void()> onCancel) {
  _title->SetText(title);
  _text->SetText(text);
  // The popup is reused, so the answers to the previous question must go first. Otherwise
  // confirming the deletion of a second sequence would also run the callback that deletes the
  // first.
  _buttons.End();
  _buttons += _confirmButton->onClick().Subscribe([this, onConfirm = std::move(onConfirm)] {
    // Confirming and denying run their callback while the popup is still open, then close it. An
    // empty callback is skipped, and the button just closes.
    if (onConfirm) onConfirm();
    CloseDialog();
  });
  _buttons += _denyButton->onClick().Subscribe([this, onDeny = std::move(onDeny)] {
    if (onDeny) onDeny();
    CloseDialog();
  });
  _buttons += _cancelButton->onClick().Subscribe([this, onCancel = std::move(onCancel)] {
    // Cancelling closes the popup first, because its callback may go on to close the dialog that
    // asked, as the delete dialog's does.
    CloseDialog();
    if (onCancel) onCancel();
  });
  // Shown last, once the texts and buttons belong to the new question.
  node().SetActive(true);
}

}  // namespace qf::cranwork
