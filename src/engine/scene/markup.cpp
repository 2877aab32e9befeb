/*
 * Turns a template file into one tree of elements with its pieces, styles, parameters and slots
 * worked in. `Parser` makes raw elements that keep their place for errors, `StyleBook` gathers the
 * sheets, and `Expander` does the rest. For each node it expands the children, stacks the node,
 * its styles and its piece as layers, and lays these over each other with `Overlay`. Definitions
 * are copied before they are changed, since the parsed ones come from the cache and are shared.
 */
#include "engine/scene/markup.h"

#include <algorithm>
#include <pugixml.hpp>

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/assets.h"

namespace qf {
namespace {

using Element = MarkupElement;
using Values = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kStyleFolder = "templates/styles/";
// Depth is the one guard against cycles: a piece or style that uses itself goes down until it
// passes this limit.
constexpr int kMaxNesting = 64;

class Parser {
 public:
  Parser(std::string path, std::string text) : m_path(std::move(path)), m_text(std::move(text)) {}

  Element Parse() {
    pugi::xml_document document;
    if (const auto result = document.load_buffer(m_text.data(), m_text.size()); !result) {
      throw TemplateError(PlaceAt(result.offset), result.description());
    }
    return Convert(document.document_element(), 0);
  }

 private:
  Element Convert(const pugi::xml_node& xml, int depth) {
    Element element{xml.name(), PlaceAt(xml.offset_debug())};
    if (xml.type() != pugi::node_element) throw TemplateError(element.place, "text belongs in an attribute");
    if (depth > kMaxNesting) throw TemplateError(element.place, "nested too deeply");
    for (const auto& attribute : xml.attributes()) element.attributes.push_back({attribute.name(), attribute.value()});
    for (const auto& child : xml.children()) element.children.push_back(Convert(child, depth + 1));
    return element;
  }

  // Offsets only grow, so each line is counted once.
  SourcePlace PlaceAt(std::size_t offset) {
    for (; m_counted < std::min(offset, m_text.size()); ++m_counted) m_line += m_text[m_counted] == '\n';
    return {m_path, m_line};
  }

  std::string m_path;
  std::string m_text;
  std::size_t m_counted = 0;
  int m_line = 1;
};

std::shared_ptr<const Element> ParseFile(Assets& assets, const std::string& path, const SourcePlace& wantedAt) {
  return assets.Cached<const Element>(path, [&] {
    auto text = assets.Read(path);
    if (!text) throw TemplateError(wantedAt, "there is no " + path);
    return std::make_shared<const Element>(Parser(path, std::move(*text)).Parse());
  });
}

// Removes the attribute as it reads it, so that what steers the expansion does not end up in the
// result.
std::optional<std::string> Take(Element& element, std::string_view name) {
  const auto found = std::ranges::find(element.attributes, name, &Element::Attribute::name);
  if (found == element.attributes.end()) return std::nullopt;
  std::string value = std::move(found->value);
  element.attributes.erase(found);
  return value;
}

std::string TakeRequired(Element& element, std::string_view name) {
  auto value = Take(element, name);
  if (!value) throw TemplateError(element.place, Format("<{0}> needs '{1}'", element.tag, name));
  return std::move(*value);
}

/// The styles and constants of every sheet.
struct StyleBook {
  std::map<std::string, Element, std::less<>> styles;
  Values constants;

  explicit StyleBook(Assets& assets) {
    for (const std::string& path : assets.List(kStyleFolder)) {
      // Each entry is a copy, as its name is cut out of it. Otherwise `name` would be laid over
      // every node with that style.
      for (Element entry : ParseFile(assets, path, {path})->children) {
        const std::string name = TakeRequired(entry, "name");
        const SourcePlace place = entry.place;
        if (entry.tag != "style" && entry.tag != "const") throw TemplateError(place, "expected <style> or <const>");
        const bool added = entry.tag == "const" ? constants.emplace(name, TakeRequired(entry, "value")).second
                                                : styles.emplace(name, std::move(entry)).second;
        if (!added) throw TemplateError(place, Format("'{0}' is defined twice", name));
      }
    }
  }

  [[nodiscard]] const Element* Find(std::string_view name) const {
    const auto found = styles.find(name);
    return found == styles.end() ? nullptr : &found->second;
  }
};

// Direct children are tried before anything deeper, and `parent` itself does not count. Scopes are
// not compared here.
Element* FindById(Element& parent, std::string_view id) {
  for (Element& child : parent.children) {
    if (std::ranges::count(child.ids, id, &Element::Attribute::value) > 0) return &child;
  }
  for (Element& child : parent.children) {
    if (Element* found = FindById(child, id)) return found;
  }
  return nullptr;
}

/// Puts a child in front of the slot of that name, if there is one.
bool FillSlot(Element& parent, std::string_view slot, Element& content) {
  for (auto child = parent.children.begin(); child != parent.children.end(); ++child) {
    if (const std::string* name = child->Find("name"); child->tag == "slot" && (name ? *name : "") == slot) {
      // The slot stays behind the content, so the next child for it lands after this one.
      // `RemoveSlots` takes it out later.
      parent.children.insert(child, std::move(content));
      return true;
    }
    if (FillSlot(*child, slot, content)) return true;
  }
  return false;
}

/// Slots of earlier scopes stay: they belong to the piece around this one, whose user has yet to fill them.
void RemoveSlots(Element& parent, int firstScope) {
  std::erase_if(parent.children,
                [&](const Element& child) { return child.tag == "slot" && child.scope >= firstScope; });
  for (Element& child : parent.children) RemoveSlots(child, firstScope);
}

/// Lays `top` over `base`: attributes replace, a component of the same class is merged, other children are added.
void Overlay(Element& base, Element top) {
  for (auto& attribute : top.attributes) {
    // An attribute that is replaced moves to the end and takes the scope of the upper layer.
    Take(base, attribute.name);
    base.attributes.push_back(std::move(attribute));
  }
  base.ids.insert(base.ids.end(), top.ids.begin(), top.ids.end());

  // Only children from before this overlay can be merged with, so two components of one class in
  // `top` stay two.
  const auto inherited = std::ssize(base.children);
  for (Element& child : top.children) {
    if (child.tag == "with") {
      Element* target = child.ids.empty() ? nullptr : FindById(base, child.ids.front().value);
      if (!target) throw TemplateError(child.place, "<with> needs the id of a node inside the piece");
      child.ids.clear();
      Overlay(*target, std::move(child));
    } else if (child.isComponent()) {
      const auto end = base.children.begin() + inherited;
      if (const auto same = std::ranges::find(base.children.begin(), end, child.tag, &Element::tag); same != end) {
        Overlay(*same, std::move(child));
      } else {
        base.children.push_back(std::move(child));
      }
    } else if (const auto slot = Take(child, "slot"); !FillSlot(base, slot.value_or(""), child)) {
      if (slot) throw TemplateError(child.place, Format("there is no slot '{0}'", *slot));
      base.children.push_back(std::move(child));
    }
  }
}

// One expander serves one `ReadMarkup` call, so scope numbers start again for each template and
// are unique within it.
class Expander {
 public:
  explicit Expander(Assets& assets)
      : m_assets(assets),
        m_book(assets.Cached<StyleBook>(kStyleFolder, [&] { return std::make_shared<StyleBook>(assets); })) {}

  Element ExpandFile(const std::string& path) {
    // The file is treated as a piece that is used once, so its root takes the same path as a
    // nested `use`.
    Element use{"use", {path, 1}, {{"template", "/" + path}}};
    Expand(use, 0);
    return use;
  }

 private:
  void Expand(Element& element, int depth) {
    if (element.isComponent()) return;
    if (depth > kMaxNesting) throw TemplateError(element.place, "this piece or style uses itself");
    if (const auto id = std::ranges::find(element.attributes, "id", &Element::Attribute::name);
        id != element.attributes.end()) {
      element.ids.push_back(std::move(*id));
      element.attributes.erase(id);
    }
    // Children come first, while their parent is still whole. The scopes they open are therefore
    // lower than `firstScope`.
    for (Element& child : element.children) Expand(child, depth + 1);

    // From the top down, each layer takes its parameters from those above it; then they are laid from the bottom up.
    std::vector<Element> layers;
    // Slots of the piece used here have at least this scope. With 3 scopes so far and no styles,
    // the piece gets 4. Expanding the piece itself starts at 5 or more, so its slots last until
    // the children given here have filled them.
    const int firstScope = m_scopes + 1;
    const std::string tag = element.tag;
    const SourcePlace place = element.place;
    layers.push_back(std::move(element));
    AddStyles(layers, tag, Take(layers.front(), "style").value_or(""), depth);
    if (tag == "use") {
      const std::string path = Assets::PathOf(TakeRequired(layers.front(), "template"), "templates/", ".template");
      Element piece = Instance(*ParseFile(m_assets, path, place), layers);
      Expand(piece, depth + 1);
      layers.push_back(std::move(piece));
    } else if (const Element* style = m_book->Find(tag)) {
      AddStyle(layers, tag, *style, depth);
    }

    element = std::move(layers.back());
    // The base may be a `style` entry, so the node's own tag and place are put back. For `use`,
    // the root of the piece decides both.
    if (tag != "use") std::tie(element.tag, element.place) = std::tie(tag, place);
    for (layers.pop_back(); !layers.empty(); layers.pop_back()) Overlay(element, std::move(layers.back()));
    if (m_scopes >= firstScope) RemoveSlots(element, firstScope);
  }

  void AddStyles(std::vector<Element>& layers, const std::string& tag, std::string_view names, int depth) {
    const std::vector<std::string> words = SplitWords(names);
    // Runs backwards because later layers lie lower. For "big red" the order is red, then big, so
    // red wins where both set an attribute.
    for (auto name = words.rbegin(); name != words.rend(); ++name) {
      // A style for this tag, such as "label.big", is preferred to a plain "big".
      const Element* style = m_book->Find(tag + '.' + *name);
      if (!style) style = m_book->Find(*name);
      if (!style) throw TemplateError(layers.front().place, Format("unknown style '{0}'", *name));
      AddStyle(layers, tag, *style, depth + 1);
    }
  }

  void AddStyle(std::vector<Element>& layers, const std::string& tag, const Element& style, int depth) {
    if (depth > kMaxNesting) throw TemplateError(style.place, "this style uses itself");
    Element layer = Instance(style, layers);
    for (Element& child : layer.children) Expand(child, depth + 1);
    // Read after the parameters are filled in, so a style can choose its bases by parameter. The
    // layer is pushed before them, so that they take parameters from it and lie below it.
    const std::string bases = Take(layer, "style").value_or("");
    layers.push_back(std::move(layer));
    AddStyles(layers, tag, bases, depth);
  }

  /// A copy of a piece or style in a new scope, with its parameters taken from the layers above it and filled in.
  Element Instance(Element definition, std::vector<Element>& above) {
    Values arguments;
    std::erase_if(definition.children, [&](Element& child) {
      if (child.tag != "param") return false;
      const std::string name = TakeRequired(child, "name");
      std::optional<std::string> given;
      for (Element& layer : above) {
        // Each layer gives up the attribute, even when a higher one has set the value, so that no
        // parameter is left as an attribute of the node.
        if (auto value = Take(layer, name); !given) given = std::move(value);
      }
      // A default may use parameters declared before it, as `arguments` already holds them.
      arguments[name] = given ? *given : Substituted(Take(child, "default").value_or(""), arguments, child.place);
      return true;
    });
    Substitute(definition, arguments, ++m_scopes);
    return definition;
  }

  void Substitute(Element& element, const Values& arguments, int scope) const {
    element.scope = scope;
    for (auto& attribute : element.attributes) {
      attribute.value = Substituted(attribute.value, arguments, element.place);
      attribute.scope = scope;
    }
    for (Element& child : element.children) Substitute(child, arguments, scope);
    // Decided after the values are filled in: an `if` of "$(icon)" drops the child when `icon` is
    // empty or "false". The dropped child has been substituted too, so an unknown name in it still
    // throws.
    std::erase_if(element.children, [](Element& child) {
      const auto holds = [](const std::string& value) { return !value.empty() && value != "false"; };
      const bool wanted = holds(Take(child, "if").value_or("true"));
      return holds(Take(child, "unless").value_or("")) || !wanted;
    });
  }

  // With `n` as 7, "a$(n)b" gives "a7b". The inserted value is not scanned again here, so a "$("
  // inside it stays as text.
  [[nodiscard]] std::string Substituted(std::string_view text, const Values& arguments,
                                        const SourcePlace& place) const {
    std::string result;
    for (std::size_t open = 0; (open = text.find("$(")) != text.npos;) {
      const std::size_t close = text.find(')', open);
      const std::string_view name = text.substr(open + 2, close - open - 2);
      const Values& values = arguments.contains(name) ? arguments : m_book->constants;
      const auto value = values.find(name);
      if (close == text.npos || value == values.end()) {
        throw TemplateError(place, Format("unknown parameter or constant '{0}'", name));
      }
      result.append(text.substr(0, open)).append(value->second);
      text.remove_prefix(close + 1);
    }
    return result.append(text);
  }

  Assets& m_assets;
  std::shared_ptr<const StyleBook> m_book;
  int m_scopes = 0;
};

}  // namespace

TemplateError::TemplateError(const SourcePlace& place, std::string_view cause)
    : Error(Format("{0}:{1}: {2}", place.file, place.line, cause)) {}

const std::string* MarkupElement::Find(std::string_view name) const {
  const auto found = std::ranges::find(attributes, name, &Attribute::name);
  return found == attributes.end() ? nullptr : &found->value;
}

MarkupElement ReadMarkup(Assets& assets, const std::string& path) { return Expander(assets).ExpandFile(path); }

}  // namespace qf
