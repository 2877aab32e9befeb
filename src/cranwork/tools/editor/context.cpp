/*
 * Carries a requested mode from the providers to the parts of the editor that depend on it. A
 * provider emits its type, the controller stores it as the current mode and emits it again, and
 * each receiver tests it against its mask and toggles itself. The controller wires up the
 * providers and receivers below it on creation, and its start then selects the default mode; a
 * provider made later registers itself when first used. The codec at the top converts masks from
 * and to JSON.
 */
#include "cranwork/tools/editor/context.h"

#include <array>

#include "base/text.h"
#include "engine/render/canvas.h"
#include "engine/ui/anchored_menu.h"
#include "engine/ui/button.h"

namespace qf::cranwork {
namespace {

constexpr std::array<std::pair<std::string_view, ContextType>, 14> kNames{{
    {"NoSequence", ContextType::NoSequence},
    {"Edit", ContextType::Edit},
    {"Play", ContextType::Play},
    {"SequenceMenu", ContextType::SequenceMenu},
    {"SceneryMenu", ContextType::SceneryMenu},
    {"ActorMenu", ContextType::ActorMenu},
    {"ActionMenu", ContextType::ActionMenu},
    {"SaveSequenceDialog", ContextType::SaveSequenceDialog},
    {"LoadSequenceDialog", ContextType::LoadSequenceDialog},
    {"SwapSceneryDialog", ContextType::SwapSceneryDialog},
    {"EditLayerDialog", ContextType::EditLayerDialog},
    {"AddActionDialog", ContextType::AddActionDialog},
    {"DeleteSequenceDialog", ContextType::DeleteSequenceDialog},
    {"EditTextDialog", ContextType::EditTextDialog},
}};

}  // namespace
}  // namespace qf::cranwork

namespace qf {

using cranwork::ContextType;

// Null leaves `value` as it was. Names are combined bit by bit: "Edit|ActorMenu" gives 2 | 4096 =
// 4098.
void FieldCodec<ContextType>::Read(const Json& json, ContextType& value, const FieldOptions& options) {
  if (json.isNull()) return;
  // A string that parses as a number, such as "4098", takes the numeric path, so only other
  // strings are split into names.
  if (!json.isString() || ParseNumber<std::int32_t>(json.AsString())) {
    value = static_cast<ContextType>(FromJson<std::int32_t>(json, options));
    return;
  }
  ContextType flags{};
  for (const std::string& name : Split(json.AsString(), '|')) {
    const auto found =
        std::ranges::find(cranwork::kNames, Trim(name), &std::pair<std::string_view, ContextType>::first);
    // Throwing here leaves `value` untouched, because the flags are gathered in a local and
    // assigned after the loop.
    if (found == cranwork::kNames.end()) throw JsonError("'" + name + "' is no ContextType");
    flags = flags | found->second;
  }
  value = flags;
}

Json FieldCodec<ContextType>::Write(const ContextType& value, const FieldOptions&) {
  return static_cast<std::int64_t>(value);
}

}  // namespace qf

namespace qf::cranwork {

void ContextController::Describe(Fields& f) { f("_defaultContext", _defaultContext); }

// The default is stored first because selecting 0 falls back on it.
void ContextController::SetDefaultContext(ContextType context) {
  _defaultContext = context;
  HandleContextSelected(context);
}

void ContextController::OnCreated() {
  RegisterContextProviders();
  RegisterContextReceivers();
}

void ContextController::RegisterContextProviders() {
  for (ContextProvider* provider : node().FindAllInChildren<ContextProvider>(Search::All)) RegisterProvider(*provider);
}

void ContextController::RegisterContextReceivers() {
  for (ContextReceiver* receiver : node().FindAllInChildren<ContextReceiver>(Search::All)) {
    // The subscription lasts as long as the controller, so the handle is tested in case the
    // receiver has gone before it.
    lifetime() += _onContextSelected.Subscribe([receiver = Handle<ContextReceiver>(*receiver)](ContextType selection) {
      if (receiver) receiver->HandleContextSelected(selection);
    });
  }
}

void ContextController::RegisterProvider(ContextProvider& provider) {
  // Here the subscription belongs to the provider's lifetime, and the handle covers a controller
  // that goes first.
  provider.lifetime() +=
      provider.onSelected.Subscribe([controller = Handle<ContextController>(*this)](ContextType selection) {
        if (controller) controller->HandleContextSelected(selection);
      });
}

void ContextController::HandleContextSelected(ContextType selection) {
  // Stored before the signal, so a listener that asks for `currentContext` already gets the new
  // mode.
  _currentContext = selection == ContextType{} ? _defaultContext : selection;
  _onContextSelected.Emit(_currentContext);
}

void ContextProvider::Describe(Fields& f) { f("_type", _type); }

void ContextProvider::ProvideContext() {
  // An empty signal means that no controller listens yet; registering first lets this very request
  // arrive.
  if (onSelected.empty()) RegisterSelf();
  onSelected.Emit(_type);
}

void ContextProvider::RegisterSelf() {
  if (node().parent() == nullptr) return;
  if (auto* controller = node().parent()->FindInParents<ContextController>()) controller->RegisterProvider(*this);
}

void ButtonContextProvider::OnCreated() {
  if (auto* button = node().Get<Button>()) lifetime() += button->onClick().Subscribe([this] { HandleClick(); });
}

void ContextToggle::Describe(Fields& f) {
  ContextProvider::Describe(f);
  f("_inactiveType", _inactiveType);
}

void ContextToggle::HandleClick() {
  // One made after the controller registers itself, as any provider does.
  if (onSelected.empty()) RegisterSelf();
  const auto* controller = node().FindInParents<ContextController>();
  // Compares the whole mode, not shared flags. With SceneryMenu as its type and Edit as its
  // inactive type, clicks alternate between the two; without a controller it emits its own type.
  onSelected.Emit(controller && controller->currentContext() == _type ? _inactiveType : _type);
}

void ContextReceiver::Describe(Fields& f) { f("_availableContext", _availableContext); }

CanvasGroup& CanvasGroupContextReceiver::_group() {
  // Looked up or added on first use, then kept in the handle.
  if (!_groupValue) _groupValue = node().GetOrAdd<CanvasGroup>();
  return *_groupValue;
}

void CanvasGroupContextReceiver::Toggle(bool active) {
  _group().SetAlpha(active ? 1.0f : 0.5f);
  _group().SetInteractable(active);
}

void MenuContextReceiver::Describe(Fields& f) {
  ContextReceiver::Describe(f);
  f("_verticalDirection", _verticalDirection);
  f("_horizontalDirection", _horizontalDirection);
  f("_parent", _parent);
}

void MenuContextReceiver::Toggle(bool active) {
  node().SetActive(active);
  // Only a menu that opens is placed, and one without an anchor keeps its position.
  if (!active || !_parent) return;
  PlaceBesideAnchor(
      node(), *_parent,
      {.horizontal = _horizontalDirection == HorizontalMenuDirection::Left ? MenuSide::Start : MenuSide::End,
       .vertical = _verticalDirection == VerticalMenuDirection::Down ? MenuSide::Start : MenuSide::End,
       .margin = MARGIN});
}

}  // namespace qf::cranwork
