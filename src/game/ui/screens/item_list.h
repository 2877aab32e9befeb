#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/template.h"

// Rows of a list are kept between showings: make those that are missing, and switch the spare ones off.
namespace qf::game {

/// Adds items until there are `totalAmount`. `factory` takes the parent and answers the new item.
template <class Item, std::invocable<Node&> Factory>
void InstantiateItems(int totalAmount, std::vector<Handle<Item>>& items, Node& parent, Factory factory) {
  while (std::ssize(items) < totalAmount) items.emplace_back(factory(parent));
}

template <class Item>
void InstantiateItems(int totalAmount, std::vector<Handle<Item>>& items, Node& parent, const Template& item) {
  InstantiateItems(totalAmount, items, parent, [&item](Node& below) { return &item.Instantiate<Item>(below); });
}

template <class Item>
void DeactivateItems(int from, const std::vector<Handle<Item>>& items) {
  for (int i = std::max(from, 0); i < std::ssize(items); ++i) items[i]->node().SetActive(false);
}

/// Both of the above: afterwards the first `count` items, and only those, are switched on.
template <class Item, class Source>
void ShowItems(std::size_t count, std::vector<Handle<Item>>& items, Node& parent, const Source& source) {
  InstantiateItems(static_cast<int>(count), items, parent, source);
  for (std::size_t i = 0; i < count; ++i) items[i]->node().SetActive(true);
  DeactivateItems(static_cast<int>(count), items);
}

}  // namespace qf::game
