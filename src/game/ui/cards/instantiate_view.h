#pragma once

#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "game/services/asset_service.h"

// What the views' `Create` functions share.
namespace qf::game {

[[nodiscard]] inline AssetService& AssetsOf(const Node& node) {
  return node.app().scenes().container().Resolve<AssetService>();
}

/// Throws when the template is missing.
template <class View, class Data>
View& InstantiateView(Node& parent, const TemplateRef& source, Data data) {
  if (!source) throw Error("There is no template for " + TypeName<View>());
  auto& view = source->Instantiate<View>(parent);
  view.SetData(std::move(data));
  return view;
}

}  // namespace qf::game
