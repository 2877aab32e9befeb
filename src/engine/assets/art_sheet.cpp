/*
 * Expands SVG sheets, which may hold parts, palettes, loops, conditions and formulas, into one
 * plain SVG document for each sprite. ReadArtSheets loads every file before it draws, so a sheet
 * can use the parts and colours of any other. Drawing walks the source tree with a chain of
 * scopes, which resolves names, and an output node, which receives the copies and is null outside
 * a sprite. Each sprite starts a document of its own and resets the gradient list and the id
 * counter that its parts share. Errors gain their file and line on the way up.
 */
#include "engine/assets/art_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "base/format.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/assets/art_formula.h"

namespace qf {
namespace {

using Xml = pugi::xml_node;
using Values = std::map<std::string, std::string, std::less<>>;

// Counts levels of DrawChildren, so nested plain elements and loops use it up as well as part
// calls.
constexpr int kMaxNesting = 200;
constexpr double kMaxSide = 4096;

/// An error that already says where it lies.
class LocatedError : public Error {
 public:
  using Error::Error;
};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

// Once its own keywords are dealt with, Draw takes a name outside this list for a part call, so a
// misspelt element is reported as an unknown part.
bool IsSvgElement(std::string_view name) {
  return name.starts_with("fe") ||
         IsOneOf(name, {"g", "path", "rect", "circle", "ellipse", "line", "polygon", "polyline", "text", "tspan", "use",
                        "defs", "clipPath", "mask", "filter", "pattern", "linearGradient", "radialGradient", "stop"});
}

std::vector<double> Numbers(std::string_view text, std::size_t least, std::size_t most) {
  std::vector<double> numbers;
  for (const std::string& word : SplitWords(text)) {
    const auto number = ParseNumber<double>(word);
    if (!number) throw Error(Format("'{0}' is not a number", word));
    numbers.push_back(*number);
  }
  if (numbers.size() < least || numbers.size() > most) throw Error(Format("wrong count of numbers in '{0}'", text));
  return numbers;
}

/// "x y [scale [degrees]]" as an SVG transform. A negative scale mirrors left and right.
std::string Placement(std::string_view text) {
  // "10 20 -2 30" becomes "translate(10 20) scale(-2 2) rotate(30)". SVG applies the rightmost
  // step first: the picture is turned, then mirrored and enlarged, then moved.
  const auto n = Numbers(text, 2, 4);
  const double scale = n.size() > 2 ? n[2] : 1;
  return Format("translate({0} {1}) scale({2} {3}) rotate({4})", n[0], n[1], scale, std::abs(scale),
                n.size() > 3 ? n[3] : 0);
}

/// Shades lean towards plum and highlights towards lamplight, so that neither looks grey.
std::string Toned(std::string_view colour, std::string_view tone) {
  constexpr std::array kShade{0.80, 0.70, 0.82};
  constexpr std::array kLamplight{255, 250, 225};
  constexpr std::string_view kDigits = "0123456789abcdef";
  // The result has the same seven characters that are demanded here, which is what lets tones be
  // chained.
  if (colour.size() != 7 || !IsOneOf(tone, {"dark", "light"})) throw Error(Format("bad tone '{0}.{1}'", colour, tone));
  std::string toned = "#";
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    std::from_chars(colour.data() + 1 + 2 * i, colour.data() + 3 + 2 * i, value, 16);
    // The gain is capped before the mix, so the mix starts from a real channel value. "#808080" is
    // 128 in each channel: light raises it to 160 and gives 176, 175, 171 or "#b0afab"; dark gives
    // 102, 89, 104 or "#665968".
    const double lighter = std::lerp(std::min(value * 1.25, 255.0), kLamplight[i], 0.17);
    value = static_cast<int>(tone == "dark" ? value * kShade[i] : lighter) & 0xff;
    toned += {kDigits[value / 16], kDigits[value % 16]};
  }
  return toned;
}

/// The names in force at one place of a drawing. A part also sees the names of its callers.
struct Scope {
  // Scopes live on the call stack of the drawing methods, so this pointer holds only while the
  // caller is still drawing.
  const Scope* outer = nullptr;
  Values values;
  Xml call;  ///< The element that called the part, whose children fill its `<slot/>`.

  [[nodiscard]] std::string Fill(std::string_view text) const {
    return FillFormulas(text, [this](std::string_view name) {
      // The innermost scope wins, so a parameter or loop counter hides an outer name that is spelt
      // the same.
      for (const Scope* scope = this; scope; scope = scope->outer) {
        if (const auto found = scope->values.find(name); found != scope->values.end()) return found->second;
      }
      throw Error(Format("unknown name '{0}'", name));
    });
  }

  /// A condition is "a=b c" (a is b or c), "a!=b c", or a value that is not empty, "0" or "none".
  [[nodiscard]] bool Holds(std::string_view condition) const {
    const auto sides = Split(Fill(condition), '=');
    if (sides.size() == 1) return !IsOneOf(sides[0], {"", "0", "none"});
    // The '!' stays at the end of the left side after the split. For "red!=red blue" it is cut
    // off, "red" is found among the choices, and the negation makes the condition false.
    const bool negated = sides[0].ends_with('!');
    const auto choices = SplitWords(sides[1]);
    return (std::ranges::count(choices, sides[0].substr(0, sides[0].size() - negated)) > 0) != negated;
  }
};

class SheetReader {
 public:
  void Load(const Path& file, std::string name) {
    Sheet& sheet = m_sheets.emplace_back();
    sheet.name = std::move(name);
    sheet.text = ReadFile(file).value_or("");
    // The parser works on a copy, so `text` keeps its line breaks and Where can count them up to a
    // node's offset. A file that yielded no text is refused here, as it has no root element.
    if (const auto parsed = sheet.document.load_buffer(sheet.text.data(), sheet.text.size()); !parsed) {
      throw Error(Format("{0}: {1}", sheet.Where(parsed.offset), parsed.description()));
    }
    const Xml root = sheet.document.document_element();
    for (const Xml palette : root.children("palette")) {
      // A colour that is defined twice takes the value loaded last, while a second part of the
      // same name is an error.
      for (const auto colour : palette.attributes()) m_palette[colour.name()] = colour.value();
    }
    for (const Xml part : root.children("part")) {
      const std::string id = part.attribute("id").value();
      if (!m_parts.emplace(id, part).second) throw Error(Format("{0}: a second part '{1}'", Where(part), id));
    }
  }

  std::vector<ArtSprite> DrawAll() {
    for (const Sheet& sheet : m_sheets) {
      m_sheet = &sheet;
      const Xml root = sheet.document.document_element();
      // A root with a width is itself one picture. Otherwise the root is only a container, and the
      // null output node tells Draw that no sprite has begun.
      if (root.attribute("width")) {
        Located(root, [&] { DrawSprite(root, {}); });
      } else {
        DrawChildren(root, {}, {});
      }
    }
    return std::move(m_sprites);
  }

 private:
  struct Sheet {
    std::string name;
    std::string text;
    pugi::xml_document document;

    [[nodiscard]] std::string Where(std::ptrdiff_t offset) const {
      return Format("{0}:{1}", name, 1 + std::ranges::count(std::string_view(text).substr(0, offset), '\n'));
    }
  };

  [[nodiscard]] std::string Where(Xml node) const {
    // The node may come from a part in another sheet than the one being drawn, so the sheet is
    // found by the node's document and not by m_sheet.
    const auto sheet = std::ranges::find_if(m_sheets, [&](const Sheet& s) { return s.document == node.root(); });
    return sheet->Where(node.offset_debug());
  }

  /// Gives an error the place of the element, and then that of each part call that led there.
  void Located(Xml node, const auto& work) {
    try {
      work();
    } catch (const LocatedError& error) {
      // Only part calls add a "from" line; other elements pass the error on as it is. Past the
      // nesting limit even calls are left out, or the message would repeat the same loop for every
      // level.
      if (m_nesting > kMaxNesting || !(m_parts.contains(node.name()) || IsOneOf(node.name(), {"draw"}))) throw;
      throw LocatedError(Format("{0}\n  from {1}", error.what(), Where(node)));
    } catch (const Error& error) {
      throw LocatedError(Format("{0}: {1}", Where(node), error.what()));
    }
  }

  void DrawChildren(Xml parent, const Scope& scope, Xml out) {
    // An exception skips the decrement below, so the counter stays above the limit while the error
    // travels up, and Located can tell this error from others.
    if (++m_nesting > kMaxNesting) throw Error("parts call each other without end");
    for (const Xml child : parent.children()) Located(child, [&] { Draw(child, scope, out); });
    --m_nesting;
  }

  void Draw(Xml node, const Scope& scope, Xml out) {
    const std::string_view name = node.name();
    if (node.type() != pugi::node_element) {
      // Between sprites `out` is null and pugixml ignores the append, so stray text vanishes,
      // though its formulas are still worked out.
      out.append_child(pugi::node_pcdata).set_value(scope.Fill(node.value()).c_str());
      return;
    }
    if (IsOneOf(name, {"part", "palette"})) return;
    // This comes before the loops, so an `if` on one decides about the whole loop and cannot see
    // its counter.
    if (const auto condition = node.attribute("if"); condition && !scope.Holds(condition.value())) return;

    if (name == "each") return DrawEach(node, scope, out);
    if (name == "repeat") return DrawRepeat(node, scope, out);
    if (name == "sprite") {
      if (out) throw Error("a sprite inside a sprite");
      return DrawSprite(node, scope);
    }
    if (!out) throw Error(Format("<{0}> lies outside any sprite", name));
    if (name == "slot") return DrawSlot(scope, out);

    // From here on `out` may be a new group, so both a part and a plain element end up inside the
    // placement, and their own transform applies within it.
    out = Placed(node, scope, out);
    if (name == "draw") return DrawPart(scope.Fill(node.attribute("part").value()), node, scope, out);
    // A part hides an SVG element of the same name, even within its own body: a part called "line"
    // that contains a <line> would call itself.
    if (m_parts.contains(name) || !IsSvgElement(name)) return DrawPart(name, node, scope, out);
    Xml copy = out.append_child(node.name());
    for (const auto attribute : node.attributes()) {
      if (!IsOneOf(attribute.name(), {"if", "at"})) CopyAttribute(attribute, scope, copy);
    }
    DrawChildren(node, scope, copy);
  }

  static Xml Placed(Xml node, const Scope& scope, Xml out) {
    const auto at = node.attribute("at");
    if (!at) return out;
    Xml group = out.append_child("g");
    group.append_attribute("transform") = Placement(scope.Fill(at.value())).c_str();
    return group;
  }

  void CopyAttribute(pugi::xml_attribute attribute, const Scope& scope, Xml out) {
    std::string value = scope.Fill(attribute.value());
    if (IsOneOf(attribute.name(), {"fill", "stroke", "stop-color", "flood-color"})) value = Paint(value);
    out.append_attribute(attribute.name()) = value.c_str();
  }

  /// `<each a="1 2" b="x y">` draws its children once for each column; a single value serves every column.
  void DrawEach(Xml node, const Scope& scope, Xml out) {
    std::map<std::string, std::vector<std::string>> rows;
    std::size_t columns = 0;
    for (const auto row : node.attributes()) {
      if (IsOneOf(row.name(), {"if"})) continue;
      // Every row is filled from the outer scope, so one row cannot use the value of another.
      columns = std::max(columns, (rows[row.name()] = SplitWords(scope.Fill(row.value()))).size());
    }
    for (std::size_t column = 0; column < columns; ++column) {
      Scope inner{&scope};
      for (const auto& [name, row] : rows) {
        // This also keeps an empty row away from the modulo below: if all rows are empty the loop
        // does not run, and an empty row beside a filled one is refused here.
        if (row.size() != 1 && row.size() != columns) throw Error(Format("'{0}' needs {1} values", name, columns));
        inner.values[name] = row[column % row.size()];
      }
      DrawChildren(node, inner, out);
    }
  }

  /// `<repeat i="3">` draws its children for i = 0, 1 and 2.
  void DrawRepeat(Xml node, const Scope& scope, Xml out) {
    // The first attribute is the counter whatever its name, so an `if` has to come after it.
    const auto counter = node.first_attribute();
    const double count = Numbers(scope.Fill(counter.value()), 1, 1)[0];
    for (int i = 0; i < count; ++i) DrawChildren(node, Scope{&scope, {{counter.name(), ToText(i)}}}, out);
  }

  void DrawSlot(const Scope& scope, Xml out) {
    // Loops and sprites without a style open scopes that have no call; they are skipped to reach
    // the part around them.
    const Scope* part = &scope;
    while (part && !part->call) part = part->outer;
    if (!part) throw Error("<slot/> lies outside any part");
    // The children are drawn with the caller's names, not the part's. A <slot/> among them
    // therefore means the slot of the part around the call, which also keeps it from filling
    // itself.
    DrawChildren(part->call, *part->outer, out);
  }

  void DrawPart(std::string_view id, Xml call, const Scope& scope, Xml out) {
    const auto found = m_parts.find(id);
    if (found == m_parts.end()) throw Error(Format("unknown part '{0}'", id));
    const Xml part = found->second;

    // The number is unique within the sprite, so a part can build ids from `uid` that do not clash
    // when it is drawn twice.
    Scope inner{&scope, {{"uid", ToText(m_nextId++)}}, call};
    const auto inOrder = SplitWords(scope.Fill(call.attribute("of").value()));
    auto next = inOrder.begin();
    // Parameters are the attributes after `id`, in order. With parameters a, b and c, a call with
    // of="7 8" b="5" gives a=7, b=5 and c=8: one given by name takes nothing from `of`.
    for (auto parameter = part.attribute("id").next_attribute(); parameter; parameter = parameter.next_attribute()) {
      if (const auto given = call.attribute(parameter.name())) {
        inner.values[parameter.name()] = scope.Fill(given.value());
      } else {
        // A default is filled from the inner scope, so it may use `uid` and the parameters before
        // it; a given value sees only the caller's names.
        inner.values[parameter.name()] = next != inOrder.end() ? *next++ : inner.Fill(parameter.value());
      }
    }
    if (next != inOrder.end()) throw Error(Format("too many values for '{0}'", id));

    Xml group = out.append_child("g");
    for (const auto attribute : call.attributes()) {
      const std::string_view name = attribute.name();
      // What is neither a parameter nor used up by the call itself must be one of a few attributes
      // for the group, so a misspelt parameter is an error and not silently lost.
      if (part.attribute(attribute.name()) || IsOneOf(name, {"if", "at", "of", "part"})) continue;
      if (!IsOneOf(name, {"opacity", "transform", "stroke", "stroke-width"})) {
        throw Error(Format("'{0}' has no parameter '{1}'", id, name));
      }
      CopyAttribute(attribute, scope, group);
    }
    DrawChildren(part, inner, group);
  }

  /// A `<sprite>` of a sheet, whose origin is its pivot, or the root of a file that is one picture.
  void DrawSprite(Xml node, const Scope& scope) {
    const auto read = [&](const char* name, const char* fallback = "") {
      return scope.Fill(node.attribute(name).as_string(fallback));
    };
    const bool wholeFile = node == m_sheet->document.document_element();
    const Path file = m_sheet->name;
    // A whole file takes its name from the file, and a sprite from its `name`.
    const std::string name = wholeFile ? file.stem().string() : read("name");
    // In the sheet "ui/icons.svg", "Coin" becomes "ui/coin" and "/Coin" becomes "coin". Lower case
    // comes before the check for duplicates, so names that differ only in case collide.
    const std::string path = ToLower(name.starts_with('/') ? name.substr(1) : (file.parent_path() / name).string());
    if (!IsSafeRelativePath(path)) throw Error(Format("bad sprite name '{0}'", name));
    if (!m_paths.insert(path).second) throw Error(Format("a second sprite '{0}'", path));

    const auto size = Numbers(wholeFile ? read("width") + " " + read("height") : read("size"), 2, 2);
    if (std::ranges::min(size) < 1 || std::ranges::max(size) > kMaxSide) throw Error("a side must be 1 to 4096");
    const auto pivot = Numbers(read("pivot", "0.5 0.5"), 2, 2);
    // The pivot is a fraction from the left and from the bottom, while SVG counts y downwards.
    // Size "100 40" with pivot "0.5 0" gives "-50 -40 100 40", which puts the origin at the middle
    // of the lower edge.
    const std::string view =
        wholeFile ? Format("0 0 {0} {1}", size[0], size[1])
                  : Format("{0} {1} {2} {3}", -size[0] * pivot[0], size[1] * (pivot[1] - 1), size[0], size[1]);

    pugi::xml_document document;
    Xml svg = document.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute("width") = size[0];
    svg.append_attribute("height") = size[1];
    svg.append_attribute("viewBox") = read("viewBox", view.c_str()).c_str();
    m_definitions = svg.append_child("defs");
    // Numbering starts over, so the SVG of a sprite does not change when another sprite gains a
    // part or a gradient.
    m_nextId = 0;

    const Scope inner{&scope, {{"W", ToText(size[0])}, {"H", ToText(size[1])}}};
    // A part called "style" wraps every sprite. The sprite stands in as its call, so the <slot/>
    // of the style draws the sprite's children; without a slot they would not appear.
    if (const auto style = m_parts.find("style"); style != m_parts.end()) {
      DrawChildren(style->second, Scope{&inner, {}, node}, Placed(node, inner, svg));
    } else {
      DrawChildren(node, inner, Placed(node, inner, svg));
    }

    // Stays null unless a border or a pivot is declared, and null is what gives the empty text
    // below.
    Json meta;
    if (node.attribute("border")) {
      Json::Array border;
      for (const double side : Numbers(read("border"), 4, 4)) border.emplace_back(std::lround(side));
      meta.Set("border", std::move(border));
    }
    if (node.attribute("pivot")) meta.Set("pivot", Json::Array{pivot[0], pivot[1]});
    m_sprites.push_back({path, m_sheet->name, Written(document), meta.isNull() ? "" : meta.Dump()});
  }

  static std::string Written(const pugi::xml_document& document) {
    struct : pugi::xml_writer {
      std::string text;
      void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    // Raw output adds no line breaks or indents, which could show up as spaces between the spans
    // of a text.
    document.save(writer, "", pugi::format_raw);
    return std::move(writer.text);
  }

  /// A colour, or "top>bottom" for a gradient.
  std::string Paint(const std::string& text) {
    if (text == "none" || text.starts_with("url(")) return text;
    const auto stops = Split(text, '>');
    if (stops.size() == 1) return Colour(text);

    const std::string id = Format("gradient{0}", m_nextId++);
    Xml gradient = m_definitions.append_child("linearGradient");
    gradient.append_attribute("id") = id.c_str();
    // A gradient runs from left to right by default; these two turn it from top to bottom.
    gradient.append_attribute("x2") = 0;
    gradient.append_attribute("y2") = 1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
      Xml stop = gradient.append_child("stop");
      // There are at least two stops here, so the divisor is not zero. "a>b>c" puts them at 0, 0.5
      // and 1.
      stop.append_attribute("offset") = static_cast<float>(i) / static_cast<float>(stops.size() - 1);
      stop.append_attribute("stop-color") = Colour(stops[i]).c_str();
    }
    return Format("url(#{0})", id);
  }

  /// "#rrggbb" or a name of the palette, then any number of ".dark" and ".light".
  [[nodiscard]] std::string Colour(std::string_view text) const {
    // Splitting at the last dot applies tones from left to right: "gold.dark.light" darkens gold
    // first and then lightens the result.
    if (const auto dot = text.rfind('.'); dot != std::string_view::npos) {
      return Toned(Colour(text.substr(0, dot)), text.substr(dot + 1));
    }
    if (text.starts_with('#')) return std::string(text);
    const auto found = m_palette.find(text);
    // Colour words of CSS such as "white" end here too, unless a palette defines them.
    if (found == m_palette.end()) throw Error(Format("unknown colour '{0}'", text));
    return found->second;
  }

  // The nodes in m_parts belong to these documents, so the sheets must live as long as the reader.
  // A deque grows without moving what it holds.
  std::deque<Sheet> m_sheets;
  Values m_palette;
  std::map<std::string, Xml, std::less<>> m_parts;
  std::vector<ArtSprite> m_sprites;
  std::set<std::string> m_paths;

  const Sheet* m_sheet = nullptr;
  // The <defs> of the sprite being drawn, where Paint puts its gradients; it belongs to a document
  // local to DrawSprite.
  Xml m_definitions;
  int m_nextId = 0;
  int m_nesting = 0;
};

}  // namespace

std::vector<ArtSprite> ReadArtSheets(const Path& folder) {
  if (!is_directory(folder)) throw Error(Format("No art folder at {0}", folder.string()));
  // Directory order is unspecified. Sorting fixes which palette entry comes last and the order of
  // the sprites.
  std::set<Path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".svg") files.insert(entry.path());
  }
  SheetReader reader;
  for (const Path& file : files) reader.Load(file, file.lexically_relative(folder).string());
  return reader.DrawAll();
}

}  // namespace qf
