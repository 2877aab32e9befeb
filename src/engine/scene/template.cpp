/*
 * Turns a markup file into a plan and builds trees of nodes from that plan. A planner walks the
 * parsed elements and flattens them into a list of nodes and a list of components, which name
 * their parent or node by index. Each build replays the lists: nodes first, then components, then
 * field values, while a resolver turns references such as "#3" into nodes of that very instance.
 * The index ties the two halves together, so ids must be numbered in the order in which nodes are
 * added.
 */
#include "engine/scene/template.h"

#include <algorithm>

#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/markup.h"

namespace qf {
namespace {

// Used for node attributes and component fields alike; `Build` copies it to add its resolver.
constexpr FieldOptions kAuthored{.strict = true, .markup = true};

/// On a node, these are short for a `LayoutItem` with those fields.
constexpr std::string_view kLayoutAttributes[] = {"grow",      "minWidth",  "minHeight", "maxWidth",
                                                  "maxHeight", "alignSelf", "stretch",   "floating"};

/// The attributes that belong to a node rather than to the component that its tag names.
struct NodeAttributes {
  std::string name;
  bool active = true;
  std::string anchor = "center";
  // When left out, `ToPlacement` derives it from the anchor.
  std::optional<Vec2> pivot;
  std::optional<Insets> inset;
  Vec2 position;
  Vec2 size;
  // When given, it takes the place of `size` on its axis, and so does `height`.
  std::optional<float> width;
  std::optional<float> height;
  Vec2 scale{1, 1};
  float rotation = 0;
  float z = 0;

  void Describe(Fields& f) {
    f("name", name);
    f("active", active);
    f("anchor", anchor);
    f("pivot", pivot);
    f("inset", inset);
    f("position", position);
    f("size", size);
    f("width", width);
    f("height", height);
    f("scale", scale);
    f("rotation", rotation);
    f("z", z);
  }

  // Looks the attribute up among the keys of a default instance, so a line in `Describe` is enough
  // to make it known here. An optional must be written as a key even when empty, or `pivot` would
  // not count.
  [[nodiscard]] static bool Has(std::string_view attribute) {
    static const Json kAll = ToJson(NodeAttributes());
    return kAll.Find(attribute) != nullptr;
  }

  // A preset's name, or else two or four numbers. "0.5 1" makes min and max the same point (0.5,
  // 1); "0 0 1 0.5" gives min (0, 0) and max (1, 0.5). A misspelt preset yields no numbers and
  // throws.
  [[nodiscard]] Rect Anchors() const {
    static constexpr std::pair<std::string_view, Rect> kPresets[] = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}}},       {"left", {{0, 0.5f}, {0, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}}},        {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}},          {"bottom-left", {{0, 0}, {0, 0}}},
        {"bottom-right", {{1, 0}, {1, 0}}},       {"fill", {{0, 0}, {1, 1}}},
        {"fill-top", {{0, 1}, {1, 1}}},           {"fill-bottom", {{0, 0}, {1, 0}}},
        {"fill-left", {{0, 0}, {0, 1}}},          {"fill-right", {{1, 0}, {1, 1}}},
        {"fill-x", {{0, 0.5f}, {1, 0.5f}}},       {"fill-y", {{0.5f, 0}, {0.5f, 1}}},
    };
    for (const auto& [preset, anchors] : kPresets) {
      if (preset == anchor) return anchors;
    }
    std::vector<float> numbers;
    for (const std::string& word : SplitWords(anchor)) {
      if (const auto number = ParseNumber<float>(word)) numbers.push_back(*number);
    }
    const std::size_t count = numbers.size();
    if (count != 2 && count != 4) throw JsonError(Format("unknown anchor '{0}'", anchor));
    return {{numbers[0], numbers[1]}, {numbers[count - 2], numbers[count - 1]}};
  }

  [[nodiscard]] Placement ToPlacement() const {
    const Rect anchors = Anchors();
    // Preset names start with a lower-case letter, which sorts after digits, signs and the point.
    // `Anchors` has thrown for an empty anchor by now, so there is a first character. "top-left"
    // thus gets the pivot (0, 1), while the numbers "0 1" get (0.5, 0.5).
    const bool preset = anchor.front() >= 'a';
    Placement placement{.anchorMin = anchors.min,
                        .anchorMax = anchors.max,
                        .pivot = pivot.value_or(preset ? anchors.center() : Vec2{0.5f, 0.5f}),
                        .sizeDelta = {width.value_or(size.x), height.value_or(size.y)},
                        .scale = scale,
                        .rotation = rotation,
                        .z = z};
    // A size is for the axes that do not stretch, so a style's size does no harm to a node that fills its parent.
    placement.SetInsets(inset.value_or(Insets()));
    // Added after the insets are applied, so it shifts the node from where they put it.
    placement.position += position;
    return placement;
  }
};

// `node` is an index into the list of nodes. The fields stay JSON until `Build` reads them, and
// `place` is kept for errors found then.
struct ComponentPlan {
  std::string type;
  SourcePlace place;
  int node = 0;
  bool enabled = true;
  Json fields = Json::Object();
};

// `parent` is an index into the same list and is smaller than the node's own, since a parent is
// appended before its children. The root is at 0 and has -1.
struct NodePlan {
  std::string name;
  int parent = -1;
  bool active = true;
  Placement placement;
};

/// Turns markup into flat lists, in hierarchy order.
class Planner {
 public:
  std::vector<NodePlan> nodes;
  std::vector<ComponentPlan> components;

  // All ids are numbered before the first node is added, so an attribute may name a node further
  // down.
  Planner(const ComponentRegistry& types, const MarkupElement& root) : m_types(types) {
    int count = 0;
    IndexIds(root, count);
    AddNode(root, -1);
  }

 private:
  // Counts in the order in which `AddNode` appends: an element, then its child nodes, with
  // components left out. A root with children a and b, where a holds c, gives root 0, a 1, c 2, b
  // 3. Change one walk and the other must follow.
  void IndexIds(const MarkupElement& element, int& count) {
    for (const auto& id : element.ids) {
      // The scope is part of the key, so an id may occur again in another scope.
      if (!m_ids.emplace(std::pair(id.scope, "#" + id.value), count).second) {
        throw TemplateError(element.place, Format("the id '{0}' is used twice", id.value));
      }
    }
    ++count;
    for (const MarkupElement& child : element.children) {
      if (!child.isComponent()) IndexIds(child, count);
    }
  }

  void AddNode(const MarkupElement& element, int parent) {
    const int index = static_cast<int>(nodes.size());
    const std::string* subclass = element.Find("as");
    // The tag "button" stands for the component `Button`; `as` replaces that name entirely.
    MarkupElement own{subclass ? *subclass : ToUpper(element.tag.substr(0, 1)) + element.tag.substr(1), element.place};
    MarkupElement layoutItem{"LayoutItem", element.place};
    Json attributes = Json::Object();
    for (const auto& attribute : element.attributes) {
      if (std::ranges::count(kLayoutAttributes, attribute.name) > 0) {
        layoutItem.attributes.push_back(attribute);
      } else if (element.tag == "node" || NodeAttributes::Has(attribute.name)) {
        attributes.Set(attribute.name, attribute.value);
      } else if (attribute.name != "as") {
        own.attributes.push_back(attribute);
      }
    }
    // Reading the attributes and working out the anchors can both throw an error that knows no
    // place, so the element's is added here.
    try {
      const auto settings = FromJson<NodeAttributes>(attributes, kAuthored);
      const std::string& fallback = element.ids.empty() ? element.tag : element.ids.back().value;
      nodes.push_back(
          {settings.name.empty() ? fallback : settings.name, parent, settings.active, settings.ToPlacement()});
    } catch (const JsonError& error) {
      throw TemplateError(element.place, error.what());
    }

    // The tag's own component comes first. Spelt out below the node, it can also be given nested fields.
    const auto spelt = std::ranges::find(element.children, own.tag, &MarkupElement::tag);
    if (spelt != element.children.end()) {
      // `FieldsOf` lets a later attribute overwrite an earlier one. With these in front, what is
      // written on the tag itself wins over what is spelt out below it.
      own.attributes.insert(own.attributes.begin(), spelt->attributes.begin(), spelt->attributes.end());
      own.children = spelt->children;
    }
    if (element.tag != "node") AddComponent(own, index);
    // The children are looked at too, so that a `LayoutItem` without attributes is still added.
    const bool wantsItem =
        !layoutItem.attributes.empty() || std::ranges::count(element.children, layoutItem.tag, &MarkupElement::tag) > 0;
    for (const MarkupElement& child : element.children) {
      if (child.tag == layoutItem.tag) {
        // In front again, so the node's short form wins. Several such children merge into one
        // component.
        layoutItem.attributes.insert(layoutItem.attributes.begin(), child.attributes.begin(), child.attributes.end());
      } else if (child.isComponent() && child.tag != own.tag) {
        AddComponent(child, index);
      }
    }
    if (wantsItem) AddComponent(layoutItem, index);
    // Child nodes wait until this node's components are listed, which keeps that list in hierarchy
    // order.
    for (const MarkupElement& child : element.children) {
      if (!child.isComponent()) AddNode(child, index);
    }
  }

  void AddComponent(const MarkupElement& element, int node) {
    if (!m_types.Has(element.tag)) throw TemplateError(element.place, Format("unknown component '{0}'", element.tag));
    Json fields = FieldsOf(element);
    // Just the text "false" switches it off; without the attribute it stays on.
    const bool enabled = fields["enabled"] != Json("false");
    // Taken out because `Build` hands it to `SetEnabled` instead of reading it as a field.
    std::erase_if(fields.AsObject(), [](const Json::Member& member) { return member.first == "enabled"; });
    components.push_back({element.tag, element.place, node, enabled, std::move(fields)});
  }

  /// "a.b" is the field b of the record a. A child element is a record too, and repeated ones are a list.
  Json FieldsOf(const MarkupElement& element) const {
    Json fields = Json::Object();
    for (const auto& attribute : element.attributes) {
      Json* field = &fields;
      for (const std::string& step : Split(attribute.name, '.')) {
        // A record that is already there is kept. "colors.normal" creates `colors`, and
        // "colors.pressed" then adds to it.
        field = &field->Set(step, (*field)[step].isObject() ? (*field)[step] : Json::Object());
      }
      *field = WithIdsBound(attribute);
    }
    for (const MarkupElement& child : element.children) {
      Json earlier = fields[child.tag];
      if (earlier.isNull()) {
        fields.Set(child.tag, FieldsOf(child));
        continue;
      }
      // The second child of a name wraps the first in a list of one, so a lone child stays a plain
      // record.
      if (!earlier.isArray()) earlier = Json::Array(1, earlier);
      earlier.AsArray().push_back(FieldsOf(child));
      fields.Set(child.tag, std::move(earlier));
    }
    return fields;
  }

  /// An id of the attribute's own scope becomes "#<index of its node>". Others are looked for by name later.
  [[nodiscard]] std::string WithIdsBound(const MarkupElement::Attribute& attribute) const {
    if (!attribute.value.starts_with('#')) return attribute.value;
    std::vector<std::string> words = SplitWords(attribute.value);
    // A value may hold several references, each bound by itself. With "#panel" at node 3,
    // "#panel/title" becomes "#3/title"; an id not found stays as it is.
    for (std::string& word : words) {
      const std::string id = word.substr(0, word.find('/'));
      if (const auto found = m_ids.find({attribute.scope, id}); found != m_ids.end()) {
        word = Format("#{0}{1}", found->second, word.substr(id.size()));
      }
    }
    return Join(words, " ");
  }

  const ComponentRegistry& m_types;
  std::map<std::pair<int, std::string>, int> m_ids;
};

// Serves a single build. It refers to the builder's list of nodes, which must outlive it, and
// `from` must be set before anything is read.
class IdResolver final : public ReferenceResolver {
 public:
  explicit IdResolver(const std::vector<Node*>& nodes) : m_nodes(nodes) {}

  /// The node whose component is being read.
  Node* from = nullptr;

  [[nodiscard]] Application& app() const override { return from->app(); }

  Node& Resolve(const Json& reference) override {
    const std::string& text = reference.AsString();
    Node* found = text.starts_with('#') ? Find(std::string_view(text).substr(1)) : nullptr;
    if (!found) throw JsonError(Format("unknown id '{0}'", text));
    return *found;
  }

 private:
  [[nodiscard]] Node* Find(std::string_view path) const {
    if (path == "self") return from;
    const std::string_view first = path.substr(0, path.find('/'));
    // "3/title" is looked up as "title" below node 3. A number beyond the list is tried as a name.
    if (const auto index = ParseNumber<std::size_t>(first); index && *index < m_nodes.size()) {
      return first == path ? m_nodes[*index] : m_nodes[*index]->Find(path.substr(first.size() + 1));
    }
    // Climbs from the component's node, so the nearest match wins. During a build the root has no
    // parent yet, so the search stays within the instance.
    for (Node* scope = from; scope; scope = scope->parent()) {
      if (Node* found = scope->name() == path ? scope : scope->Find(path)) return found;
    }
    return nullptr;
  }

  const std::vector<Node*>& m_nodes;
};

}  // namespace

struct Template::Plan {
  std::vector<NodePlan> nodes;
  std::vector<ComponentPlan> components;
};

TemplateRef Template::Load(Application& app, std::string_view path) {
  // Answers null when there is no such file, which `Named` turns into an error.
  return app.assets().Cached<const Template>(path, [&]() -> TemplateRef {
    return app.assets().Has(path) ? std::make_shared<Template>(app, ToLower(path)) : nullptr;
  });
}

TemplateRef Template::Named(Application& app, std::string_view name) {
  auto loaded = Load(app, Assets::PathOf(name, "templates/", ".template"));
  if (!loaded) throw JsonError(Format("unknown template '{0}'", name));
  return loaded;
}

Template::Template(Application& app, std::string path) : m_app(app), m_path(std::move(path)) {
  const MarkupElement root = ReadMarkup(app.assets(), m_path);
  Planner planner(app.componentTypes(), root);
  // Without an id or a name the planner has used the root's tag; "templates/ui/dialog.template"
  // makes it "dialog".
  if (root.ids.empty() && !root.Find("name")) planner.nodes.front().name = Path(m_path).stem().string();
  m_plan = std::make_unique<Plan>(Plan{std::move(planner.nodes), std::move(planner.components)});
}

// Defined here because `Plan` must be complete where its owner is destroyed.
Template::~Template() = default;

const std::string& Template::name() const { return m_plan->nodes.front().name; }

const Node& Template::prototype() const {
  if (!m_prototype) m_prototype = Build();
  return *m_prototype;
}

// The instance is finished before it joins the parent, so a build that throws leaves the parent
// untouched.
Node& Template::Instantiate(Node& parent) const { return parent.AddChild(Build()); }

Node& Template::InstantiateInactive(Node& parent) const {
  auto instance = Build();
  // Must come before `AddChild`, which could otherwise run callbacks under an active parent. It
  // overrides the root's authored `active`.
  instance->SetActive(false);
  return parent.AddChild(std::move(instance));
}

std::unique_ptr<Node> Template::Build() const {
  auto root = std::make_unique<Node>(m_app, name());
  std::vector<Node*> nodes;
  for (const NodePlan& plan : m_plan->nodes) {
    // The first plan is the root, whose parent of -1 is never used as an index. Each later one
    // finds its parent already in the list.
    Node& node = *nodes.emplace_back(nodes.empty() ? root.get() : &nodes[plan.parent]->AddChild(plan.name));
    node.SetPlacement(plan.placement);
    node.SetActive(plan.active);
  }

  // Every component exists before any field is read, so a reference may point forwards.
  std::vector<Component*> components;
  for (const ComponentPlan& plan : m_plan->components) {
    components.push_back(&nodes[plan.node]->Add(m_app.componentTypes().Create(plan.type)));
    components.back()->SetEnabled(plan.enabled);
  }

  IdResolver resolver(nodes);
  FieldOptions options = kAuthored;
  options.resolver = &resolver;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const ComponentPlan& plan = m_plan->components[i];
    // Both "self" and the search by name start here, so it has to change with each component.
    resolver.from = nodes[plan.node];
    try {
      ReadInto(plan.fields, *components[i], options);
    } catch (const JsonError& error) {
      throw TemplateError(plan.place, Format("{0}: {1}", plan.type, error.what()));
    }
  }
  return root;
}

void FieldCodec<TemplateRef>::Read(const Json& json, TemplateRef& value, const FieldOptions& options) {
  const auto name = FromJson<std::string>(json);
  // An empty name means no template. Any other needs a resolver in the options, as the application
  // is reached through it.
  value = name.empty() ? nullptr : Template::Named(ReferenceResolver::Of(options).app(), name);
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& value, const FieldOptions&) {
  // Written as the full path behind a slash, not as the short name; no template becomes null.
  return value ? Json("/" + value->path()) : Json();
}

}  // namespace qf
