#pragma once

#include "base/fields.h"
#include "engine/scene/handle.h"
#include "engine/scene/node.h"

namespace qf {

/// What the fields of a component are read with, when a template is instantiated or a node cloned.
class ReferenceResolver : public FieldResolver {
 public:
  /// Throws `JsonError` when the options have none: these fields exist only in templates.
  [[nodiscard]] static ReferenceResolver& Of(const FieldOptions& options);

  /// For fields that name an asset.
  [[nodiscard]] virtual Application& app() const = 0;
  /// The node that a reference such as "#title" means. Throws `JsonError` when there is none.
  [[nodiscard]] virtual Node& Resolve(const Json& reference) = 0;
  [[nodiscard]] virtual Json ReferTo(Node& node);
};

/// Authored as "#id": that node, or its first component of the class.
template <class T>
struct FieldCodec<Handle<T>> {
  static void Read(const Json& json, Handle<T>& handle, const FieldOptions& options) {
    handle = nullptr;
    if (json.isNull() || json == Json("")) return;
    Node& node = ReferenceResolver::Of(options).Resolve(json);
    if constexpr (std::same_as<T, Node>) {
      handle = node;
    } else {
      handle = node.Get<T>();
      if (!handle) throw JsonError("'" + node.name() + "' has no " + TypeName<T>());
    }
  }

  static Json Write(const Handle<T>& handle, const FieldOptions& options) {
    if (!handle) return nullptr;
    if constexpr (std::same_as<T, Node>) {
      return ReferenceResolver::Of(options).ReferTo(*handle);
    } else {
      return ReferenceResolver::Of(options).ReferTo(handle->node());
    }
  }
};

/// Copies a node and all below it, with the described fields of their components as they are now, and adds the copy
/// to `parent`. References within the original point into the copy; those that lead outside stay as they are.
Node& Clone(const Node& original, Node& parent);

}  // namespace qf
