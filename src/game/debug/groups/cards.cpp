/*
 * Adds or removes cards, either one chosen card or all that the current content has. The card
 * comes from the selector or the typed field, whichever was changed last, and the amount stays
 * text until DebugGame parses it. CardIds supplies both the selector's choices and the candidates
 * for the bulk buttons, which skip those the currency manager does not hold.
 */
#include <set>

#include "base/error.h"
#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

/// Every card the tools know of, in their order; a content has some of them.
std::vector<std::string> CardIds() {
  // The list comes to 116 ids: 11 generators, 19 of the "e" families, 1 for automation, 77
  // lettered ones with 6 numbered copies, and 2 collectors.
  std::vector<std::string> ids;
  for (int i = 1; i <= 11; ++i) ids.push_back(Format("generator_card_{0:00}", i));
  // The number says how many numbered copies follow the plain id: "e1" gives "character_card_e1"
  // and then "_01" to "_07", while "e4" has its plain id only.
  for (const auto& [family, copies] : {std::pair{"e1", 7}, {"e2", 5}, {"e3", 3}, {"e4", 0}}) {
    ids.push_back(Format("character_card_{0}", family));
    for (int i = 1; i <= copies; ++i) ids.push_back(Format("character_card_{0}_{1:00}", family, i));
  }
  ids.emplace_back("character_card_for_automation");
  for (int number = 1; number <= 11; ++number) {
    for (char letter = 'a'; letter <= 'g'; ++letter) {
      const std::string id = Format("character_card_{0:00}{1}", number, std::string(1, letter));
      ids.push_back(id);
      // Just "01b" and "04a" have numbered copies, placed right behind them, as
      // "character_card_01b_01" to "character_card_01b_03".
      if ((number == 1 && letter == 'b') || (number == 4 && letter == 'a')) {
        for (int i = 1; i <= 3; ++i) ids.push_back(Format("{0}_{1:00}", id, i));
      }
    }
  }
  ids.emplace_back("collector_card_c1");
  ids.emplace_back("collector_card_c2");
  return ids;
}

struct CardOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  /// The field's card once it has been typed in, until a card is chosen again.
  [[nodiscard]] std::string ChosenCard() const { return useCardField ? cardIdField : cardId; }
  void AddAllCards(bool add);

  std::string cardId = "generator_card_01";
  std::string cardAmount = "10";
  std::string cardIdField;
  // Set when the field is typed in and cleared by the selector, through the rows' `after` steps.
  bool useCardField = false;
};

using Row = OptionRow<CardOptions>;
constexpr Row kRows[] = {
    {.name = "CardIdSelector",
     .kind = DebugKind::Choice,
     .text = &CardOptions::cardId,
     .choices = CardIds,
     .after = [](CardOptions& g) { g.useCardField = false; }},
    {.name = "CardAmount", .kind = DebugKind::Text, .text = &CardOptions::cardAmount},
    {.name = "CardIdField",
     .kind = DebugKind::Text,
     .text = &CardOptions::cardIdField,
     .lowered = true,
     .after = [](CardOptions& g) { g.useCardField = true; }},
    {.name = "SkipNewCardFeedback",
     .kind = DebugKind::Toggle,
     .get = [](CardOptions& g) { return FromBool(g.game.device().GetSkipCardFeedback()); },
     .set = [](CardOptions& g, std::string_view on) { g.game.device().SetSkipCardFeedback(ToBool(on)); }},
    {"AddCards",
     [](CardOptions& g) {
       // While the typed field is empty the button does nothing, and reports nothing.
       if (const std::string id = g.ChosenCard(); !id.empty())
         g.game.AddCurrency(g.game.CheckCurrencyId(id), g.cardAmount);
     }},
    {"RemoveCards",
     [](CardOptions& g) {
       if (const std::string id = g.ChosenCard(); !id.empty())
         g.game.RemoveCurrency(g.game.CheckCurrencyId(id), g.cardAmount);
     }},
    {"AddAllCards", [](CardOptions& g) { g.AddAllCards(true); }},
    {"RemoveAllCards", [](CardOptions& g) { g.AddAllCards(false); }},
};

void CardOptions::AddAllCards(bool add) {
  double amount = 0;
  // Parsed here only as a check, so that a bad amount throws before any card has changed; the
  // calls below parse the text again.
  if (!DebugOptions::TryParseCount(cardAmount, amount))
    throw Error(add ? "[DebugOptions.AddAllCards]: Invalid currency amount"
                    : "[DebugOptions.RemoveAllCards]: Invalid currency amount");
  std::set<std::string, std::less<>> held;
  for (const auto& currency : game.scene().Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
    held.insert(currency->instanceId());
  }
  for (const std::string& card : CardIds()) {
    // The held ids carry a live event's prefix, so the id is converted before it is looked up.
    const std::string id = game.CheckCurrencyId(card);
    // Only the cards of this content: the others are no currencies here, and there is nothing to take from them.
    if (!held.contains(id)) continue;
    // A card with less than the amount drops to 0 with a warning, and the loop goes on to the
    // next.
    add ? game.AddCurrency(id, cardAmount) : game.RemoveCurrency(id, cardAmount);
  }
}

}  // namespace

const OptionGroupKind& CardsGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Upgradable Currency");
  return kKind;
}

}  // namespace qf::game
