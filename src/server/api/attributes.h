#pragma once

#include "server/api/call.h"

// An attribute is a named number of a player. Lasting ones are derived from the save; timed ones are cooldowns.
namespace qf::server {

struct AttributeItem {
  std::string name;
  double value = 0;

  /// Its "PlayerId" is not read: an attribute always goes to the calling device's player.
  void Describe(Fields& f) {
    f("Name", name);
    f("Value", value);
  }
};

/// The rules by which the game derives the summary of a save from its records.
[[nodiscard]] Json AttributeConfigs();

[[nodiscard]] Json LastingAttributes(Database& db, std::string_view player);
void StoreAttribute(Database& db, std::string_view player, const AttributeItem& item,
                    std::optional<Millis> expires = {});

Json AddTimedAttribute(Call& call);
Json HasTimedAttribute(Call& call);
Json DeleteAttribute(Call& call);

}  // namespace qf::server
