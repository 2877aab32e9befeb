#pragma once

#include <memory>
#include <string>

#include "base/fields.h"
#include "engine/scene/node.h"

namespace qf {

/// A tree of nodes authored in XML (see docs/engine.md), read once and instantiated any number of times.
/// Whatever is wrong with one throws a `TemplateError` with file, line and cause.
class Template {
 public:
  /// By asset path, "templates/ui/dialog.template". None when there is no such file.
  [[nodiscard]] static std::shared_ptr<const Template> Load(Application& app, std::string_view path);
  /// By short name, "ui/dialog". Throws when there is none.
  [[nodiscard]] static std::shared_ptr<const Template> Named(Application& app, std::string_view name);

  Template(Application& app, std::string path);
  ~Template();

  [[nodiscard]] const std::string& path() const { return m_path; }
  /// The root's name: its id, or else the file's name.
  [[nodiscard]] const std::string& name() const;
  /// An instance outside any scene, for reading authored values. None of its callbacks ever runs.
  [[nodiscard]] const Node& prototype() const;

  /// Adds an instance as the last child. Below an active parent its components are created before this returns.
  Node& Instantiate(Node& parent) const;
  /// As `Instantiate`, but switched off, so that it can be set up before any of its callbacks runs.
  Node& InstantiateInactive(Node& parent) const;

  /// Instantiates and answers the root's component of that class.
  template <class T>
  T& Instantiate(Node& parent) const {
    T* component = Instantiate(parent).Get<T>();
    if (!component) throw Error(m_path + " has no " + TypeName<T>());
    return *component;
  }

 private:
  struct Plan;

  [[nodiscard]] std::unique_ptr<Node> Build() const;

  Application& m_app;
  std::string m_path;
  std::unique_ptr<const Plan> m_plan;
  mutable std::unique_ptr<Node> m_prototype;
};

using TemplateRef = std::shared_ptr<const Template>;

/// Authored as a template's short name.
template <>
struct FieldCodec<TemplateRef> {
  static void Read(const Json& json, TemplateRef& value, const FieldOptions& options);
  static Json Write(const TemplateRef& value, const FieldOptions& options);
};

}  // namespace qf
