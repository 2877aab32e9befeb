#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.h"

namespace qf {

class JsonError : public Error {
 public:
  using Error::Error;
};

/// A JSON value. Objects keep the order of their members, integers are exact, and doubles read back as written.
/// Records rarely touch it: they list their fields (base/fields.h). It keeps the JSON library out of headers.
class Json {
 public:
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Object = std::vector<Member>;

  static constexpr int kMaxDepth = 64;

  Json();
  Json(std::nullptr_t);
  Json(bool value);
  Json(std::int64_t value);
  Json(std::integral auto value) : Json(static_cast<std::int64_t>(value)) {}
  Json(double value);
  /// Keeps the float's shortest decimal form, so that 0.1f is written as 0.1.
  Json(float value);
  Json(std::string value);
  Json(std::string_view value);
  Json(const char* value);
  Json(Array value);
  Json(Object value);

  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  /// Throws `JsonError` for malformed text, or nesting deeper than `kMaxDepth`.
  [[nodiscard]] static Json Parse(std::string_view text);
  [[nodiscard]] static std::optional<Json> TryParse(std::string_view text);
  /// Compact unless an indent is given. Throws `JsonError` for a number that is not finite.
  [[nodiscard]] std::string Dump(int indent = -1) const;

  [[nodiscard]] bool isNull() const { return Holds<std::nullptr_t>(); }
  [[nodiscard]] bool isBool() const { return Holds<bool>(); }
  [[nodiscard]] bool isInteger() const { return Holds<std::int64_t>(); }
  [[nodiscard]] bool isNumber() const { return isInteger() || Holds<double>(); }
  [[nodiscard]] bool isString() const { return Holds<std::string>(); }
  [[nodiscard]] bool isArray() const { return Holds<Array>(); }
  [[nodiscard]] bool isObject() const { return Holds<Object>(); }

  // These throw `JsonError` when the value is of another kind.
  [[nodiscard]] bool AsBool() const;
  /// Also takes a double that is a whole number.
  [[nodiscard]] std::int64_t AsInteger() const;
  [[nodiscard]] double AsDouble() const;
  [[nodiscard]] const std::string& AsString() const;
  [[nodiscard]] const Array& AsArray() const;
  [[nodiscard]] Array& AsArray();
  [[nodiscard]] const Object& AsObject() const;
  [[nodiscard]] Object& AsObject();

  /// The last member of that name; none when there is none or this is not an object.
  [[nodiscard]] const Json* Find(std::string_view name) const;
  /// As `Find`, with null for none, so that lookups chain: `answer["data"]["id"]`.
  [[nodiscard]] const Json& operator[](std::string_view name) const;
  /// Replaces or appends a member and returns it. A null value becomes an object first.
  Json& Set(std::string_view name, Json value);

  bool operator==(const Json& other) const;

 private:
  template <class T>
  [[nodiscard]] bool Holds() const {
    return std::holds_alternative<T>(m_value);
  }

  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> m_value;
};

}  // namespace qf
