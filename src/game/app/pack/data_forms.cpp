#include "game/app/pack/data_forms.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/art_formula.h"

namespace qf::game {
namespace {

using Names = std::map<std::string, Json, std::less<>>;

constexpr int kMaxDepth = 64;

bool IsComment(std::string_view text) { return text.starts_with("//"); }

bool IsTrue(const Json& value) {
  if (value.isString()) return !value.AsString().empty();
  if (value.isNumber()) return value.AsDouble() != 0;
  if (value.isArray()) return !value.AsArray().empty();
  return value.isBool() ? value.AsBool() : !value.isNull();
}

Json Without(Json object, std::initializer_list<std::string_view> keys) {
  std::erase_if(object.AsObject(), [&](const auto& member) { return std::ranges::count(keys, member.first) > 0; });
  return object;
}

/// The names that hold at one place of a source: its own, then those of the places around it.
class Scope {
 public:
  explicit Scope(Names names, const Scope* outer = nullptr)
      : m_names(std::move(names)), m_outer(outer), m_depth(outer ? outer->m_depth + 1 : 0) {
    if (m_depth > kMaxDepth) throw Error("it uses itself without end");
  }

  /// Adds what `source` stands for: usually one value, but any number for "$each", "$if" and a form that is a list.
  void Expand(const Json& source, Json::Array& out) const {
    if (source.isString()) return ExpandText(source.AsString(), out);
    if (source.isArray()) return out.push_back(ExpandElements(source));
    if (!source.isObject()) return out.push_back(source);

    if (source.Find("$each")) return ExpandEach(source, out);
    if (const Json* condition = source.Find("$if"); condition && !IsTrue(Argument(*condition))) return;
    if (source.Find("$use")) return ExpandUse(source, out);
    if (const Json* body = source.Find("$do")) return Splice(*body, out);
    out.push_back(ExpandMembers(source));
  }

 private:
  [[nodiscard]] const Json* Find(std::string_view name) const {
    const auto found = m_names.find(name);
    if (found != m_names.end()) return &found->second;
    return m_outer ? m_outer->Find(name) : nullptr;
  }

  [[nodiscard]] const Json& Get(std::string_view name) const {
    if (const Json* value = Find(name)) return *value;
    throw Error(Format("unknown name '{0}'", name));
  }

  /// A text is filled in at once. A list or an object waits until it is used, and so sees the names that hold there.
  [[nodiscard]] Json Argument(const Json& source) const {
    if (!source.isString()) return source;
    const std::string_view text = source.AsString();
    const bool isOnePair = text.starts_with('{') && text.find('}') == text.size() - 1;
    if (const Json* named = isOnePair ? Find(text.substr(1, text.size() - 2)) : nullptr) return *named;

    std::string filled = FillFormulas(text, [this](std::string_view name) {
      const Json& value = Get(name);
      return value.isString() ? value.AsString() : value.Dump();
    });
    if (!isOnePair) return filled;
    if (const auto whole = ParseNumber<std::int64_t>(filled)) return *whole;
    return ParseNumber<double>(filled).value();
  }

  void ExpandText(const std::string& text, Json::Array& out) const {
    if (IsComment(text)) return;
    Json value = Argument(text);
    if (value.isArray() || value.isObject()) return Scope({}, this).Expand(value, out);
    out.push_back(std::move(value));
  }

  [[nodiscard]] Json::Array ExpandElements(const Json& list) const {
    Json::Array elements;
    for (const Json& element : list.AsArray()) Expand(element, elements);
    return elements;
  }

  [[nodiscard]] Json ExpandMembers(const Json& object) const {
    Json::Object members;
    for (const auto& [key, source] : object.AsObject()) {
      if (IsComment(key) || key == "$if") continue;
      Json::Array values;
      Expand(source, values);
      if (source.Find("$each")) values = Json::Array(1, Json(values));
      if (values.size() > 1) throw Error(Format("'{0}' gets several values", key));
      if (!values.empty()) members.emplace_back(key, std::move(values.front()));
    }
    return members;
  }

  /// A list's elements go into the list around it.
  void Splice(const Json& source, Json::Array& out) const {
    const Json body = source.isString() && Argument(source).isArray() ? Argument(source) : source;
    if (!body.isArray()) return Expand(body, out);
    for (const Json& element : body.AsArray()) Expand(element, out);
  }

  [[nodiscard]] Json::Array Rows(const Json& source) const {
    const Json rows = Argument(source);
    Json::Array list;
    if (rows.isNumber()) {
      for (std::int64_t number = 1; number <= rows.AsInteger(); ++number) list.emplace_back(number);
    } else {
      std::ranges::remove_copy_if(rows.AsArray(), std::back_inserter(list),
                                  [](const Json& row) { return row.isString() && IsComment(row.AsString()); });
    }
    return list;
  }

  void ExpandEach(const Json& source, Json::Array& out) const {
    const auto columns = source.Find("$as") ? SplitWords(source["$as"].AsString()) : std::vector<std::string>{};
    const std::string counter = source.Find("$count") ? source["$count"].AsString() : "i";
    const Json body = Without(source, {"$each", "$as", "$count"});
    int number = 0;
    for (const Json& row : Rows(source["$each"])) {
      Names names{{counter, ++number}};
      if (!columns.empty()) {
        const Json::Array cells = columns.size() == 1 ? Json::Array(1, row) : row.AsArray();
        if (cells.size() != columns.size()) {
          throw Error(Format("row {0} should be: {1}", number, Join(columns, ", ")));
        }
        for (std::size_t i = 0; i < cells.size(); ++i) names[columns[i]] = Argument(cells[i]);
      }
      Scope(std::move(names), this).Expand(body, out);
    }
  }

  void ExpandUse(const Json& source, Json::Array& out) const {
    const std::string name = Argument(source["$use"]).AsString();
    try {
      const Json& form = Root().Get(name);
      if (!form.Find("$gives")) throw Error("it is not a form");

      Scope inner({}, this);
      Json fields = Json::Object();
      for (const auto& [key, value] : source.AsObject()) {
        if (key.starts_with('_')) {
          fields.Set(key, value);
        } else if (form.Find(key)) {
          inner.m_names[key] = Argument(value);
        } else if (!key.starts_with('$') && !IsComment(key)) {
          throw Error(Format("unknown parameter '{0}'", key));
        }
      }
      for (const auto& [key, fallback] : form.AsObject()) {
        if (key == "$gives" || IsComment(key) || inner.m_names.contains(key)) continue;
        if (!fallback.isNull()) {
          inner.m_names[key] = inner.Argument(fallback);
        } else if (!Find(key)) {
          throw Error(Format("'{0}' is missing", key));
        }
      }
      const std::size_t first = out.size();
      inner.Splice(form["$gives"], out);
      if (out.size() == first) return;
      const Json laidOver = ExpandMembers(fields);
      for (const auto& [key, value] : laidOver.AsObject()) out[first].Set(key, value);
    } catch (const Error& error) {
      throw Error(Format("{0}: {1}", name, error.what()));
    }
  }

  [[nodiscard]] const Scope& Root() const { return m_outer ? m_outer->Root() : *this; }

  Names m_names;
  const Scope* m_outer;
  int m_depth;
};

}  // namespace

void DataForms::Define(const Json& sheet) {
  for (const auto& [name, value] : sheet.AsObject()) {
    if (IsComment(name)) continue;
    if (!m_definitions.try_emplace(name, value).second) throw Error(Format("'{0}' is defined twice", name));
  }
}

Json DataForms::Expand(const Json& source) const {
  Json::Array values;
  Scope(m_definitions).Expand(source, values);
  return values.size() == 1 ? std::move(values.front()) : Json(std::move(values));
}

}  // namespace qf::game
