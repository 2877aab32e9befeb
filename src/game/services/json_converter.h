#pragma once

#include <memory>
#include <string>

#include "base/fields.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf::game {

/// JSON text to and from whatever lists its fields. "$type" names only what the game's `RecordRegistry` holds.
/// Malformed text and unknown types are thrown as `JsonError`.
class JsonwellConverter : public Injectable {
 public:
  using Injectable::Injectable;

  /// For `FromJson` and `ToJson`.
  [[nodiscard]] FieldOptions settings() const { return {.types = &*m_types}; }

  template <class T>
  [[nodiscard]] std::string Serialize(const T& value) const {
    return ToJson(value, settings()).Dump();
  }

  /// Fields that the text does not name keep their values.
  template <class T>
  void Populate(T& value, std::string_view text) const {
    ReadInto(Json::Parse(text), value, settings());
  }

  /// The object is made by the current scene's container, so an `Injectable` finds its collaborators.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Deserialize(std::string_view text) const {
    auto value = sceneContainer().Make<T>();
    Populate(*value, text);
    return value;
  }

 private:
  [[nodiscard]] Container& sceneContainer() const;

  Injected<RecordRegistry> m_types{this};
};

}  // namespace qf::game
