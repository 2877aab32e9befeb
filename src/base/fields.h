#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/ordered_map.h"
#include "base/type_registry.h"

// A type lists its fields once, and saves, game data, wire models and templates all go through that list:
//
//     void CurrencySavedData::Describe(Fields& f) {
//       BaseSavedData::Describe(f);
//       f("_amount", _amount);
//     }
//
// Fields are written in that order. On reading, an absent key keeps the field's value.
namespace qf {

class Fields;

/// A class that can be held through a pointer to its base, and is then named by "$type".
class Record {
 public:
  virtual ~Record() = default;
  virtual void Describe(Fields& f) = 0;
};

using RecordRegistry = TypeRegistry<Record>;

/// Something that a kind of field needs in order to be read or written, such as a template's ids.
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
};

struct FieldOptions {
  /// What "$type" may name.
  const RecordRegistry* types = nullptr;
  /// Reading: a key that matches no field is an error, not ignored. For checking authored data.
  bool strict = false;
  /// Reading: a key matches its field whatever its case.
  bool ignoreCase = false;
  /// Reading: the values are markup attributes, so a list may be a text of blank-separated words.
  bool markup = false;
  FieldResolver* resolver = nullptr;
  /// Reading: the present, after which no stamp (`Fields::Stamp`) may lie.
  std::optional<std::int64_t> present;
};

/// Says "<path to the field>: <cause>".
class FieldError : public JsonError {
 public:
  FieldError(std::string path, std::string cause);

  /// Rethrows the `JsonError` being handled as one that happened inside the member or "[index]" `step`.
  [[noreturn]] static void RethrowInside(std::string_view step);

 private:
  std::string m_path;
  std::string m_cause;
};

/// How one kind of field is read and written. Specialise it for a new kind, with:
///
///     static void Read(const Json& json, T& value, const FieldOptions& options);   // throws JsonError
///     static Json Write(const T& value, const FieldOptions& options);
template <class T>
struct FieldCodec;

/// The visitor handed to `Describe`.
class Fields {
 public:
  template <class T>
  void operator()(std::string_view name, T& value) {
    Visit(name, &value, &ReadAs<T>, &WriteAs<T>);
  }

  /// A moment that had passed when it was stored, in milliseconds. Read against a `present`, one that lies after
  /// it is brought back to it: a clock found behind the stamps that it wrote must freeze nothing that waits on them.
  void Stamp(std::string_view name, std::int64_t& stamp) {
    (*this)(name, stamp);
    BringBack(stamp);
  }
  /// Does that to a field already described, for one that is a stamp only in some states.
  void BringBack(std::int64_t& stamp) const {
    if (reading() && m_options.present) stamp = std::min(stamp, *m_options.present);
  }

  [[nodiscard]] bool reading() const { return m_source != nullptr; }
  [[nodiscard]] const FieldOptions& options() const { return m_options; }

  using DescribeFunction = void (*)(void* object, Fields& f);
  static void ReadObject(const Json& json, void* object, DescribeFunction describe, const FieldOptions& options);
  static Json WriteObject(void* object, DescribeFunction describe, const FieldOptions& options);

 private:
  using ReadFunction = void (*)(const Json&, void*, const FieldOptions&);
  using WriteFunction = Json (*)(const void*, const FieldOptions&);

  Fields(const Json* source, const FieldOptions& options) : m_source(source), m_options(options) {}
  void Visit(std::string_view name, void* value, ReadFunction read, WriteFunction write);

  template <class T>
  static void ReadAs(const Json& json, void* value, const FieldOptions& options) {
    FieldCodec<T>::Read(json, *static_cast<T*>(value), options);
  }

  template <class T>
  static Json WriteAs(const void* value, const FieldOptions& options) {
    return FieldCodec<T>::Write(*static_cast<const T*>(value), options);
  }

  const Json* m_source;
  const FieldOptions& m_options;
  std::vector<const Json*> m_used;
  Json::Object m_written;
};

/// Fills `value` from `json`. Throws `JsonError`, leaving `value` partly filled.
template <class T>
void ReadInto(const Json& json, T& value, const FieldOptions& options = {}) {
  FieldCodec<T>::Read(json, value, options);
}

template <class T>
[[nodiscard]] T FromJson(const Json& json, const FieldOptions& options = {}) {
  T value{};
  ReadInto(json, value, options);
  return value;
}

template <class T>
[[nodiscard]] Json ToJson(const T& value, const FieldOptions& options = {}) {
  return FieldCodec<T>::Write(value, options);
}

/// Enums are written as numbers. One that is authored by name also offers, beside its declaration:
///
///     constexpr auto EnumNames(Ease) { return std::to_array<EnumName<Ease>>({{"Linear", Ease::Linear}, ...}); }
template <class Enum>
struct EnumName {
  std::string_view name;
  Enum value;
};

template <class Enum>
[[nodiscard]] constexpr std::string_view NameOf(Enum value) {
  for (const auto& entry : EnumNames(value)) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

/// Ignores case.
template <class Enum>
[[nodiscard]] std::optional<Enum> ParseEnum(std::string_view name) {
  for (const auto& entry : EnumNames(Enum{})) {
    if (EqualsIgnoreCase(entry.name, name)) return entry.value;
  }
  return std::nullopt;
}

// The kinds of field. Null empties a text, list, map, optional or pointer and leaves any other field as it is.
// A number or a flag may be given as a text, and a text as a number or a flag.

namespace detail {

void ReadScalar(const Json& json, bool& value);
void ReadScalar(const Json& json, double& value);
void ReadScalar(const Json& json, float& value);
void ReadScalar(const Json& json, std::string& value);
std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max);
void ReadElements(const Json& json, const FieldOptions& options, void* list,
                  void (*append)(const Json& element, void* list, const FieldOptions& options));
/// None when the object has no "$type".
std::unique_ptr<Record> ReadNamedRecord(const Json& json, const FieldOptions& options);
Json WriteNamedRecord(const Record& record, const FieldOptions& options);
[[noreturn]] void ThrowWrongType(const Json& json, const std::type_info& expected);

template <class Map>
struct MapCodec {
  static void Read(const Json& json, Map& map, const FieldOptions& options) {
    map.clear();
    if (json.isNull()) return;
    for (const auto& [key, value] : json.AsObject()) {
      try {
        ReadInto(value, map[key], options);
      } catch (const JsonError&) {
        FieldError::RethrowInside(key);
      }
    }
  }

  static Json Write(const Map& map, const FieldOptions& options) {
    Json::Object members;
    for (const auto& [key, value] : map) members.emplace_back(key, ToJson(value, options));
    return members;
  }
};

/// "$type" is honoured wherever it stands, and written when the object is not of the pointer's own class.
template <class Pointer, class T = std::remove_const_t<typename Pointer::element_type>>
struct PointerCodec {
  static constexpr bool kConcrete = std::default_initializable<T> && requires { sizeof(FieldCodec<T>); };

  static void Read(const Json& json, Pointer& pointer, const FieldOptions& options) {
    pointer = nullptr;
    if (json.isNull()) return;
    if constexpr (std::is_polymorphic_v<T>) {
      if (auto record = ReadNamedRecord(json, options)) {
        if (!dynamic_cast<T*>(record.get())) ThrowWrongType(json, typeid(T));
        pointer.reset(dynamic_cast<T*>(record.release()));
        return;
      }
    }
    if constexpr (kConcrete) {
      auto object = std::make_unique<T>();
      ReadInto(json, *object, options);
      pointer = std::move(object);
    } else {
      ThrowWrongType(json, typeid(T));
    }
  }

  static Json Write(const Pointer& pointer, const FieldOptions& options) {
    if (!pointer) return nullptr;
    const T& object = *pointer;
    if constexpr (kConcrete) {
      if (typeid(object) == typeid(T)) return ToJson(object, options);
    }
    if constexpr (std::is_polymorphic_v<T>) return WriteNamedRecord(dynamic_cast<const Record&>(object), options);
    return nullptr;
  }
};

}  // namespace detail

template <class T>
requires std::same_as<T, bool> || std::floating_point<T> || std::same_as<T, std::string>
struct FieldCodec<T> {
  static void Read(const Json& json, T& value, const FieldOptions&) { detail::ReadScalar(json, value); }
  static Json Write(const T& value, const FieldOptions&) { return value; }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldCodec<T> {
  static void Read(const Json& json, T& value, const FieldOptions&) {
    using Limits = std::numeric_limits<T>;
    if (!json.isNull()) value = static_cast<T>(detail::ReadInteger(json, Limits::min(), Limits::max()));
  }
  static Json Write(T value, const FieldOptions&) { return value; }
};

template <class T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
  static void Read(const Json& json, T& value, const FieldOptions& options) {
    if constexpr (requires { EnumNames(value); }) {
      if (json.isString() && !ParseNumber<int>(json.AsString())) {
        const auto named = ParseEnum<T>(json.AsString());
        if (!named) throw JsonError("'" + json.AsString() + "' is not a " + TypeName<T>());
        value = *named;
        return;
      }
    }
    if (!json.isNull()) value = static_cast<T>(FromJson<std::underlying_type_t<T>>(json, options));
  }
  static Json Write(T value, const FieldOptions&) { return static_cast<std::int64_t>(value); }
};

template <class T>
requires requires(T& value, Fields& f) { value.Describe(f); }
struct FieldCodec<T> {
  static void Read(const Json& json, T& value, const FieldOptions& options) {
    Fields::ReadObject(json, &value, &Describe, options);
  }
  // One list serves both ways, so it cannot be const; writing changes nothing.
  static Json Write(const T& value, const FieldOptions& options) {
    return Fields::WriteObject(const_cast<T*>(&value), &Describe, options);
  }

 private:
  static void Describe(void* object, Fields& f) { static_cast<T*>(object)->Describe(f); }
};

template <>
struct FieldCodec<Json> {
  static void Read(const Json& json, Json& value, const FieldOptions&) { value = json; }
  static Json Write(const Json& value, const FieldOptions&) { return value; }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(const Json& json, std::optional<T>& value, const FieldOptions& options) {
    if (json.isNull()) return value.reset();
    ReadInto(json, value.emplace(T{}), options);
  }
  static Json Write(const std::optional<T>& value, const FieldOptions& options) {
    return value ? ToJson(*value, options) : Json();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& json, std::vector<T>& values, const FieldOptions& options) {
    values.clear();
    detail::ReadElements(json, options, &values, [](const Json& element, void* list, const FieldOptions& inner) {
      static_cast<std::vector<T>*>(list)->push_back(FromJson<T>(element, inner));
    });
  }
  static Json Write(const std::vector<T>& values, const FieldOptions& options) {
    Json::Array elements;
    for (const auto& value : values) elements.push_back(ToJson<T>(value, options));
    return elements;
  }
};

template <class T, class Compare>
struct FieldCodec<std::map<std::string, T, Compare>> : detail::MapCodec<std::map<std::string, T, Compare>> {};

template <class T>
struct FieldCodec<OrderedMap<std::string, T>> : detail::MapCodec<OrderedMap<std::string, T>> {};

template <class T>
struct FieldCodec<std::shared_ptr<T>> : detail::PointerCodec<std::shared_ptr<T>> {};

template <class T>
struct FieldCodec<std::unique_ptr<T>> : detail::PointerCodec<std::unique_ptr<T>> {};

}  // namespace qf
