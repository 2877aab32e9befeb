/*
 * Turns objects into JSON and back by having each describe its fields to a `Fields` visitor. Given
 * a source, the visitor looks up each name and passes the member to that field's reader; without
 * one, it gathers what the writers return. A reader's error gains one step of path at each level
 * it passes on the way out, so the caller learns exactly which field failed. The functions in
 * `detail` do the work that the codec templates share.
 */
#include "base/fields.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/text.h"

namespace qf {
namespace {

constexpr std::string_view kTypeKey = "$type";

// Quotes at most 40 characters of the text, so that a long value cannot swell the message.
template <class T>
T Parsed(std::optional<T> value, const Json& text, const char* kind) {
  if (!value) throw JsonError(Format("expected {0}, not '{1}'", kind, text.AsString().substr(0, 40)));
  return *value;
}

// The first match in member order wins: for a field "id", "Id" is taken if it stands before "ID".
const Json* FindIgnoringCase(const Json& object, std::string_view name) {
  for (const auto& [key, value] : object.AsObject()) {
    if (EqualsIgnoreCase(key, name)) return &value;
  }
  return nullptr;
}

}  // namespace

FieldError::FieldError(std::string path, std::string cause)
    : JsonError(path + ": " + cause), m_path(std::move(path)), m_cause(std::move(cause)) {}

void FieldError::RethrowInside(std::string_view step) {
  try {
    throw;
  } catch (const FieldError& inner) {
    // Caught ahead of its base `JsonError`, so that the path grows and the cause is not wrapped
    // twice. An index joins without a dot: "cost" inside "[2]" gives "[2].cost", and that inside
    // "items" gives "items[2].cost".
    throw FieldError(Format(inner.m_path.starts_with('[') ? "{0}{1}" : "{0}.{1}", step, inner.m_path), inner.m_cause);
  } catch (const JsonError& inner) {
    throw FieldError(std::string(step), inner.what());
  }
}

void Fields::ReadObject(const Json& json, void* object, DescribeFunction describe, const FieldOptions& options) {
  if (json.isNull()) return;
  const Json::Object& members = json.AsObject();
  Fields fields(&json, options);
  describe(object, fields);
  if (!options.strict) return;
  for (const auto& [key, value] : members) {
    // Members are compared by address, not by name, so a key "ID" that was read for the field "id"
    // under `ignoreCase` counts as known.
    if (key != kTypeKey && std::ranges::count(fields.m_used, &value) == 0) throw FieldError(key, "unknown field");
  }
}

Json Fields::WriteObject(void* object, DescribeFunction describe, const FieldOptions& options) {
  Fields fields(nullptr, options);
  describe(object, fields);
  return std::move(fields.m_written);
}

void Fields::Visit(std::string_view name, void* value, ReadFunction read, WriteFunction write) {
  if (!reading()) {
    m_written.emplace_back(name, write(value, m_options));
    return;
  }
  const Json* member = m_source->Find(name);
  // An exact match is preferred; case is ignored only when there is none.
  if (!member && m_options.ignoreCase) member = FindIgnoringCase(*m_source, name);
  if (!member) return;
  if (m_options.strict) m_used.push_back(member);
  try {
    read(*member, value, m_options);
  } catch (const JsonError&) {
    FieldError::RethrowInside(name);
  }
}

namespace detail {

void ReadScalar(const Json& json, bool& value) {
  if (json.isNull()) return;
  value = json.isString() ? Parsed(ParseBool(json.AsString()), json, "true or false") : json.AsBool();
}

void ReadScalar(const Json& json, double& value) {
  if (json.isNull()) return;
  const double number =
      json.isString() ? Parsed(ParseNumber<double>(json.AsString()), json, "a number") : json.AsDouble();
  if (!std::isfinite(number)) throw JsonError("expected a finite number");
  value = number;
}

void ReadScalar(const Json& json, float& value) {
  // Starts from the field's own value, so that a null, which the call below ignores, does not turn
  // it into zero.
  double wide = value;
  ReadScalar(json, wide);
  // A finite double may still be too large: 1e39 becomes infinity as a float, whose limit is about
  // 3.4e38.
  if (std::isinf(static_cast<float>(wide))) throw JsonError("the number is out of range");
  value = static_cast<float>(wide);
}

void ReadScalar(const Json& json, std::string& value) {
  value = json.isNull() ? "" : json.isNumber() || json.isBool() ? json.Dump() : json.AsString();
}

std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max) {
  const std::int64_t value =
      json.isString() ? Parsed(ParseNumber<std::int64_t>(json.AsString()), json, "a whole number") : json.AsInteger();
  // `max` is unsigned so that it can hold the limit of any integer type. `cmp_greater` compares
  // true values; a plain `>` would convert -5 to a huge unsigned number and refuse it.
  if (value < min || std::cmp_greater(value, max)) throw JsonError("the number is out of range");
  return value;
}

void ReadElements(const Json& json, const FieldOptions& options, void* list,
                  void (*append)(const Json&, void*, const FieldOptions&)) {
  if (json.isNull()) return;
  if (options.markup && json.isString()) {
    const std::vector<std::string> words = SplitWords(json.AsString());
    // The text "coin gem" becomes the array ["coin", "gem"] and is read again as such.
    return ReadElements(Json::Array(words.begin(), words.end()), options, list, append);
  }
  // Unwrapped before the markup case below, which would take the wrapper itself for a single
  // element.
  if (const Json* values = json.Find("$values")) return ReadElements(*values, options, list, append);
  if (options.markup && json.isObject()) return ReadElements(Json::Array(1, json), options, list, append);
  const Json::Array& elements = json.AsArray();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    try {
      append(elements[i], list, options);
    } catch (const JsonError&) {
      FieldError::RethrowInside(Format("[{0}]", i));
    }
  }
}

std::unique_ptr<Record> ReadNamedRecord(const Json& json, const FieldOptions& options) {
  const Json& name = json[kTypeKey];
  if (name.isNull()) return nullptr;
  // A name may be qualified, as in "Namespace.Class, module"; the registry knows classes by their own names.
  std::string_view className = std::string_view(name.AsString()).substr(0, name.AsString().find(','));
  // In "Game.Shop+Item" this leaves "Item". With no separator, `npos + 1` wraps to 0 and the name
  // stays whole.
  className.remove_prefix(className.find_last_of(".+") + 1);
  auto record = options.types ? options.types->Create(className) : nullptr;
  if (!record) throw JsonError(Format("unknown type '{0}'", name.AsString()));
  // `Describe` is virtual, so the fields of the created class are filled through the base
  // reference.
  ReadInto(json, *record, options);
  return record;
}

Json WriteNamedRecord(const Record& record, const FieldOptions& options) {
  Json json = ToJson(record, options);
  Json::Object& members = json.AsObject();
  // Goes in front of the fields already written. Without a registry the class's own `TypeName` is
  // used.
  members.emplace(members.begin(), kTypeKey,
                  options.types ? options.types->NameOf(typeid(record)) : TypeName(typeid(record)));
  return json;
}

// Tells apart a "$type" that names an unsuitable class and one that is absent where the pointer's
// own class cannot be created.
void ThrowWrongType(const Json& json, const std::type_info& expected) {
  const Json& name = json[kTypeKey];
  throw JsonError(name.isString() ? Format("'{0}' is not a {1}", name.AsString(), TypeName(expected))
                                  : Format("a {0} needs a \"$type\"", TypeName(expected)));
}

}  // namespace detail
}  // namespace qf
