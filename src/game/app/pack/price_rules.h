#pragma once

#include <string>
#include <vector>

#include "base/json.h"

// The store's prices side by side, as docs/content.md states them: each rule answers its faults as "id: cause".
namespace qf::game {

/// A record of game data as authored, after its forms are expanded and its inner records lifted out.
struct PricedRecord {
  std::string contentId;
  const Json* json = nullptr;
};

/// Checks the records together with the remote settings that the server serves (`cdn/remote_settings.json`):
/// - more money never buys fewer pearls a dollar, among the packs, offers, piggy bank and club of a store;
/// - an offer's badge is true against the pack that it names;
/// - opening the timed trunk at once never costs more than the store's first trunk, and a trunk costs the same in
///   every store that sells it;
/// - ten copies of a card in a bundle cost no more each than one copy that "A little short" sells, and at most a
///   fifth less.
[[nodiscard]] std::vector<std::string> CheckPrices(const std::vector<PricedRecord>& records, const Json& settings);

}  // namespace qf::game
