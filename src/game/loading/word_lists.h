#pragma once

namespace qf {
class Container;
class Lifetime;
}  // namespace qf

namespace qf::game {

/// Starts the download of the word filter's lists, from where the remote settings say. Nobody waits for it.
void FetchWordLists(Container& container, const Lifetime& owner);

}  // namespace qf::game
