/*
 * Defines the store's shelves and, beside them, the text name of each, so that a shelf can be
 * matched with its name in data.
 */
#pragma once

#include "base/fields.h"

namespace qf::game {

/// The shelves of the store, to which other screens lead.
enum class StoreItemCategory {
  // Has the value 0, so a value-initialised category means no shelf.
  NONE,
  SOFT_CURRENCY_BUNDLE,
  HARD_CURRENCY_BUNDLE,
  TIME_SKIP,
  CARD,
  GACHA,
  TIMED_GACHA,
  SPECIAL_OFFER,
  SUBSCRIPTION,
  PIGGY_BANK,
};

// The unnamed parameter carries no information: its type alone selects this overload among those
// of other enums.
constexpr auto EnumNames(StoreItemCategory) {
  using enum StoreItemCategory;
  // Each name is paired with its value explicitly, so the order of the rows need not follow the
  // enum. A new shelf needs a row here too, since the array's size is deduced and the compiler
  // will not miss one.
  return std::to_array<EnumName<StoreItemCategory>>({{"NONE", NONE},
                                                     {"SOFT_CURRENCY_BUNDLE", SOFT_CURRENCY_BUNDLE},
                                                     {"HARD_CURRENCY_BUNDLE", HARD_CURRENCY_BUNDLE},
                                                     {"TIME_SKIP", TIME_SKIP},
                                                     {"CARD", CARD},
                                                     {"GACHA", GACHA},
                                                     {"TIMED_GACHA", TIMED_GACHA},
                                                     {"SPECIAL_OFFER", SPECIAL_OFFER},
                                                     {"SUBSCRIPTION", SUBSCRIPTION},
                                                     {"PIGGY_BANK", PIGGY_BANK}});
}

}  // namespace qf::game
