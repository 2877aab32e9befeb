#pragma once

#include <cstdint>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class CanvasGroup;
}  // namespace qf

// The editor's modes: one controller holds the current one, providers ask for theirs, and receivers show, hide or
// grey themselves out by a mask of the modes in which they are available. No receiver knows another.
namespace qf::cranwork {

/// Bit flags. 0 names no mode, and selects the default one.
enum class ContextType : std::int32_t {
  NoSequence = 1,
  Edit = 2,
  Play = 4,
  SequenceMenu = 1024,
  SceneryMenu = 2048,
  ActorMenu = 4096,
  ActionMenu = 8192,
  SaveSequenceDialog = 2097152,
  LoadSequenceDialog = 4194304,
  SwapSceneryDialog = 8388608,
  EditLayerDialog = 16777216,
  AddActionDialog = 33554432,
  DeleteSequenceDialog = 67108864,
  /// The editor's own: the words of a text or a bubble, and a text's size.
  EditTextDialog = 134217728,
};

[[nodiscard]] constexpr ContextType operator|(ContextType a, ContextType b) {
  return static_cast<ContextType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
[[nodiscard]] constexpr bool SharesAny(ContextType a, ContextType b) {
  return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

}  // namespace qf::cranwork

/// Authored as the sum of the flags' values, or as their names joined by '|': "Edit|ActorMenu".
template <>
struct qf::FieldCodec<qf::cranwork::ContextType> {
  static void Read(const Json& json, cranwork::ContextType& value, const FieldOptions& options);
  static Json Write(const cranwork::ContextType& value, const FieldOptions& options);
};

namespace qf::cranwork {

class ContextProvider;

/// On the editor's canvas. It registers the providers and receivers below it, in hierarchy order, when it is created.
class ContextController : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] ContextType currentContext() const { return _currentContext; }
  [[nodiscard]] ContextType defaultContext() const { return _defaultContext; }
  /// Stores it and selects it at once.
  void SetDefaultContext(ContextType context);

  /// As a provider does; 0 selects the default mode.
  virtual void SelectContext(ContextType selection) { HandleContextSelected(selection); }
  virtual void HandleContextSelected(ContextType selection);
  virtual void RegisterProvider(ContextProvider& provider);

  [[nodiscard]] const Signal<ContextType>& onContextSelected() const { return _onContextSelected; }

 protected:
  void OnCreated() override;
  void OnStart() override { HandleContextSelected(_defaultContext); }
  virtual void RegisterContextProviders();
  virtual void RegisterContextReceivers();

 private:
  ContextType _currentContext{};
  ContextType _defaultContext = ContextType::NoSequence;
  Signal<ContextType> _onContextSelected;
};

/// Asks for one mode.
class ContextProvider : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] ContextType type() const { return _type; }
  /// Registers itself with the nearest controller above on first use.
  virtual void ProvideContext();
  virtual void RegisterSelf();

  /// Filled by the controller.
  Signal<ContextType> onSelected;

 protected:
  ContextType _type{};
};

/// Asks for its mode when the button on its node is clicked.
class ButtonContextProvider : public ContextProvider {
 protected:
  void OnCreated() override;
  virtual void HandleClick() { ProvideContext(); }
};

/// Asks for its inactive mode when its own is current, and for its own otherwise.
class ContextToggle final : public ButtonContextProvider {
 public:
  void Describe(Fields& f) override;

 protected:
  void HandleClick() override;

 private:
  ContextType _inactiveType{};
};

/// Active exactly while the selected mode shares a flag with its mask. The base shows and hides its node.
class ContextReceiver : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] ContextType availableContext() const { return _availableContext; }
  virtual void HandleContextSelected(ContextType selection) { Toggle(SharesAny(selection, _availableContext)); }
  virtual void Toggle(bool active) { node().SetActive(active); }

 protected:
  ContextType _availableContext{};
};

class DialogContextReceiver : public ContextReceiver {};

/// Stays in view: at half opacity, and deaf to input, while inactive.
class CanvasGroupContextReceiver : public ContextReceiver {
 public:
  void Toggle(bool active) override;

 protected:
  [[nodiscard]] CanvasGroup& _group();

 private:
  Handle<CanvasGroup> _groupValue;
};

enum class VerticalMenuDirection { Up, Down };
enum class HorizontalMenuDirection { Left, Right };

constexpr auto EnumNames(VerticalMenuDirection) {
  using enum VerticalMenuDirection;
  return std::to_array<EnumName<VerticalMenuDirection>>({{"Up", Up}, {"Down", Down}});
}

constexpr auto EnumNames(HorizontalMenuDirection) {
  using enum HorizontalMenuDirection;
  return std::to_array<EnumName<HorizontalMenuDirection>>({{"Left", Left}, {"Right", Right}});
}

/// Opens beside its anchor.
class MenuContextReceiver : public ContextReceiver {
 public:
  static constexpr float MARGIN = 5;

  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 protected:
  VerticalMenuDirection _verticalDirection = VerticalMenuDirection::Down;
  HorizontalMenuDirection _horizontalDirection = HorizontalMenuDirection::Right;
  Handle<Node> _parent;
};

}  // namespace qf::cranwork
