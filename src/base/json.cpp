/*
 * Reads, writes and looks into JSON values, with the library doing only the text work. `Parse`
 * lets the library report tokens to a `TreeBuilder`, which builds the `Json` tree directly, while
 * `Dump` first copies the tree into the library's own type. Typed access goes through `Expect`, so
 * a value of the wrong kind ends in a `JsonError`.
 */
#include "base/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/format.h"
#include "base/text.h"

namespace qf {
namespace {

using LibraryJson = nlohmann::ordered_json;

// Containers stay on `m_open` until they close, and only then move into their parent. For
// {"a":[1]} the object opens, "a" gets a null slot, the array opens and takes 1, then closes into
// the slot, and the object closes into `root`.
class TreeBuilder final : public LibraryJson::json_sax_t {
 public:
  Json root;

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(std::int64_t value) override { return Add(value); }
  bool number_unsigned(std::uint64_t value) override {
    // Integers above the signed 64-bit range become doubles and may lose their last digits.
    return value > INT64_MAX ? Add(static_cast<double>(value)) : Add(value);
  }
  bool number_float(double value, const std::string& /*text*/) override { return Add(value); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(binary_t& /*value*/) override { return false; }
  bool start_object(std::size_t /*size*/) override { return Open(Json::Object{}); }
  bool start_array(std::size_t /*size*/) override { return Open(Json::Array{}); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(std::string& name) override {
    // The null holds the place until `Add` overwrites it with the value that follows. Repeated
    // names are all kept, and `Find` picks the last.
    m_open.back().AsObject().emplace_back(std::move(name), nullptr);
    return true;
  }

  // The library's own message quotes the text, which may hold a receipt or a token.
  bool parse_error(std::size_t position, const std::string& /*token*/, const LibraryJson::exception&) override {
    throw JsonError(Format("Malformed JSON at byte {0}", position));
  }

 private:
  bool Add(Json value) {
    if (m_open.empty()) {
      root = std::move(value);
    } else if (m_open.back().isArray()) {
      m_open.back().AsArray().push_back(std::move(value));
    } else {
      m_open.back().AsObject().back().second = std::move(value);
    }
    return true;
  }

  bool Open(Json container) {
    // Counted before the push, so 64 open containers pass and the 65th throws. The limit also
    // bounds the recursion of `ToLibrary` on a parsed tree.
    if (m_open.size() == Json::kMaxDepth) throw JsonError(Format("JSON nested deeper than {0}", Json::kMaxDepth));
    m_open.push_back(std::move(container));
    return true;
  }

  bool Close() {
    // Taken off the stack first, so that `Add` sees the parent as the innermost container.
    Json closed = std::move(m_open.back());
    m_open.pop_back();
    return Add(std::move(closed));
  }

  std::vector<Json> m_open;
};

LibraryJson ToLibrary(const Json& json) {
  if (json.isObject()) {
    LibraryJson::object_t object;
    object.reserve(json.AsObject().size());
    // `emplace_back` does not look for an equal name, so repeated members are written out too.
    for (const auto& [name, value] : json.AsObject()) object.emplace_back(name, ToLibrary(value));
    return object;
  }
  if (json.isArray()) {
    LibraryJson::array_t array;
    for (const Json& element : json.AsArray()) array.push_back(ToLibrary(element));
    return array;
  }
  if (json.isString()) return json.AsString();
  if (json.isBool()) return json.AsBool();
  if (json.isInteger()) return json.AsInteger();
  if (json.isNull()) return nullptr;
  // The library would write null for such a number without an error.
  if (!std::isfinite(json.AsDouble())) throw JsonError("JSON cannot hold a number that is not finite");
  return json.AsDouble();
}

template <class T, class Variant>
auto& Expect(Variant& value, const char* kind) {
  if (auto* held = std::get_if<T>(&value)) return *held;
  throw JsonError(Format("expected {0}", kind));
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : m_value(value) {}
Json::Json(std::int64_t value) : m_value(value) {}
Json::Json(double value) : m_value(value) {}
// 0.1f widened directly would be 0.10000000149011612; going through its text "0.1" gives the
// double 0.1.
Json::Json(float value) : m_value(ParseNumber<double>(ToText(value)).value_or(value)) {}
Json::Json(std::string value) : m_value(std::move(value)) {}
Json::Json(std::string_view value) : m_value(std::string(value)) {}
Json::Json(const char* value) : m_value(std::string(value)) {}
Json::Json(Array value) : m_value(std::move(value)) {}
Json::Json(Object value) : m_value(std::move(value)) {}

Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
// The copy is complete before this value changes, so `other` may be a part of it, and a copy that
// throws leaves it as it was.
Json& Json::operator=(const Json& other) { return *this = Json(other); }

// Through a temporary, because `other` may be a part of this value.
Json& Json::operator=(Json&& other) noexcept {
  auto taken = std::move(other.m_value);
  m_value = std::move(taken);
  return *this;
}

Json::~Json() = default;

Json Json::Parse(std::string_view text) {
  // The library stops at a NUL byte as at the end, and would take "123" and a NUL for a whole document. No JSON text
  // holds one: a string must escape it.
  if (const std::size_t nul = text.find('\0'); nul != text.npos) {
    // Positions count from 1, as the library's do.
    throw JsonError(Format("Malformed JSON at byte {0}", nul + 1));
  }
  TreeBuilder builder;
  // The result needs no check, because `parse_error` and `Open` throw. Text after the end of the
  // document is an error as well.
  LibraryJson::sax_parse(text, &builder);
  return std::move(builder.root);
}

std::optional<Json> Json::TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string Json::Dump(int indent) const {
  // Bytes that are not valid UTF-8 are written as the replacement character; the library would
  // otherwise throw.
  return ToLibrary(*this).dump(indent, ' ', false, LibraryJson::error_handler_t::replace);
}

bool Json::AsBool() const { return Expect<bool>(m_value, "true or false"); }

std::int64_t Json::AsInteger() const {
  // 3.0 gives 3, while 2.5, NaN, infinities and anything from 2^63 up fall through to `Expect`,
  // which throws. The bound is checked before the cast, which is undefined for a double out of
  // range.
  if (const double* number = std::get_if<double>(&m_value);
      number && std::trunc(*number) == *number && std::abs(*number) < 0x1p63) {
    return static_cast<std::int64_t>(*number);
  }
  return Expect<std::int64_t>(m_value, "a whole number");
}

double Json::AsDouble() const {
  // Integers beyond 2^53 may be rounded here.
  return isInteger() ? static_cast<double>(AsInteger()) : Expect<double>(m_value, "a number");
}

const std::string& Json::AsString() const { return Expect<std::string>(m_value, "a text"); }
const Json::Array& Json::AsArray() const { return Expect<Array>(m_value, "a list"); }
Json::Array& Json::AsArray() { return Expect<Array>(m_value, "a list"); }
const Json::Object& Json::AsObject() const { return Expect<Object>(m_value, "an object"); }
Json::Object& Json::AsObject() { return Expect<Object>(m_value, "an object"); }

const Json* Json::Find(std::string_view name) const {
  if (!isObject()) return nullptr;
  const Object& members = AsObject();
  // Searched from the back, so {"a":1,"a":2} finds 2. The pointer holds only until the object's
  // list of members grows.
  const auto found = std::ranges::find(members.rbegin(), members.rend(), name, &Member::first);
  return found == members.rend() ? nullptr : &found->second;
}

const Json& Json::operator[](std::string_view name) const {
  // Shared by all failed lookups and never destroyed before exit, so the reference outlives the
  // value that was searched.
  static const Json kNull;
  const Json* member = Find(name);
  return member ? *member : kNull;
}

Json& Json::Set(std::string_view name, Json value) {
  if (isNull()) m_value = Object{};
  // The cast is sound because `Set` runs on a value that is not const. On a value that is neither
  // null nor an object, `Find` gives none and `AsObject` below throws.
  if (const Json* member = Find(name)) return const_cast<Json&>(*member) = std::move(value);
  return AsObject().emplace_back(name, std::move(value)).second;
}

bool Json::operator==(const Json& other) const {
  // The variant calls different alternatives unequal, so 1 and 1.0 are compared as doubles. Two
  // integers are compared exactly below, and objects match only with their members in the same
  // order.
  if (isNumber() && other.isNumber() && isInteger() != other.isInteger()) return AsDouble() == other.AsDouble();
  return m_value == other.m_value;
}

}  // namespace qf
