/*
 * Creates cards, costumes and trunks in a running town and checks which of their parts are visible
 * and what these say as ownership changes. A test alters the shared currency entity and then calls
 * Refresh() on the view, which reads the entity's state anew. Whether an item is available and
 * whether a copy is owned are two separate conditions, and several tests step through them one
 * after the other.
 */
#include "game/ui/cards/card_view.h"

#include "cranwork/economy/character.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/model/characters.h"
#include "game/ui/cards/costume_view.h"
#include "game/ui/cards/gacha_view.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using namespace cranwork;

struct CardViews : TestTown {
  void SetUp() override { game.Start(); }

  // Gives the game's own entity, not a copy for the test, so changes made through it are what the
  // views show.
  std::shared_ptr<UpgradeableCurrency> Card(std::string_view id) { return currencies().GetUpgradeableCurrency(id); }
  CardView& Show(CardViewData data, CardViewType type = CardViewType::Big) {
    return CardView::Create(At("screens"), type, std::move(data));
  }
  // The helpers below dereference the found node unchecked, so the named part has to exist in the
  // view's template. A part that is merely hidden is still found.
  static bool Shows(const Component& view, std::string_view part) { return view.node().Find(part)->isActive(); }
  static std::string Says(const Component& view, std::string_view part) {
    return view.node().Find(part)->Get<Text>()->text();
  }
  static SpriteRef Picture(const Component& view, std::string_view part) {
    return view.node().Find(part)->Get<Image>()->sprite();
  }
};

TEST_F(CardViews, ACardIsLockedThenNotFoundThenItself) {
  const auto& assets = game.Resolve<AssetService>();
  const auto band = Card("generator_card_04");
  CardView& view = Show({band, true, "x3"});
  EXPECT_TRUE(Shows(view, "stageLock"));
  EXPECT_EQ(Says(view, "unlockStage"), "02");
  // The "x3" handed in is held back as long as the card is locked.
  EXPECT_EQ(Says(view, "amountWon"), "");

  // Available but with no copy owned: the lock goes, the frame is the one for cards not found, and
  // the avatar is tinted.
  band->currencySavedData().SetAvailability(true);
  view.Refresh();
  EXPECT_FALSE(Shows(view, "lock"));
  EXPECT_EQ(Picture(view, "rarityFrame"), assets.GetFrameRarity("not_found"));
  EXPECT_NE(view.node().Find("avatar")->Get<Image>()->color(), Color());

  // Forcing the colour shows the real frame and an untinted avatar although still no copy is
  // owned.
  view.Refresh(CardViewColor::FORCE_COLOR);
  EXPECT_EQ(Picture(view, "rarityFrame"), assets.GetFrameRarity("rarity_generator"));
  EXPECT_EQ(view.node().Find("avatar")->Get<Image>()->color(), Color());
  EXPECT_EQ(Says(view, "cardName"), "Reed-Pipe Band");
  EXPECT_FALSE(Shows(view, "activity"));

  // Reuses the view for a plain currency, which has neither rarity nor level, so the parts that
  // the card needed must be hidden again.
  view.SetData({currencies().GetCurrency("soft_currency"), true});
  EXPECT_EQ(Picture(view, "currencyIcon"), assets.GetStoreItemSprite("store_pack_soft_1"));
  EXPECT_FALSE(Shows(view, "rarityFrame") || Shows(view, "level"));
}

TEST_F(CardViews, OnlyABigCardShowsWhatItImproves) {
  EXPECT_TRUE(Shows(Show({Card("character_card_e2"), true}), "activity"));
  EXPECT_FALSE(Shows(Show({Card("character_card_e2"), true}, CardViewType::Medium), "activity"));
}

TEST_F(CardViews, ProgressCountsWholeCopiesAndSurvivesBeingHidden) {
  const auto card = Card("generator_card_01");
  // One and a half copies of the two needed: the label counts whole copies and says 1/2, while the
  // slider keeps the fraction, 1.5 / 2 = 0.75.
  card->Set(1.5);
  CardView& view = Show({card, true});
  // Hidden and shown again right after its creation, before any time has passed; the progress must
  // still arrive at its value.
  view.node().SetActive(false);
  view.node().SetActive(true);
  Wait(0.5);
  EXPECT_EQ(Says(view, "copies/label"), "1/2");
  EXPECT_EQ(view.node().Find("copies")->Get<Slider>()->value(), 0.75f);
  EXPECT_FALSE(view.CanUpgrade());

  // Plenty of both copies and currency, so that neither stops the upgrades and the loop below ends
  // at the highest level.
  card->Set(1e6);
  currencies().SetCurrencyAmount("soft_currency", 1e6);
  view.Refresh();
  EXPECT_TRUE(view.CanUpgrade() && Shows(view, "levelUp"));
  while (card->CanUpgrade()) card->Upgrade();
  view.Refresh();
  EXPECT_EQ(Says(view, "copies/label"), "MAX");
  EXPECT_FALSE(view.CanUpgrade() || Shows(view, "levelUp"));
}

TEST_F(CardViews, OnlyALargerCharacterCardIsMarkedNew) {
  const auto cook = Card("character_card_01a");
  // Without a copy a big card carries no mark, unless the data asks for one, as the next card
  // does. Once a copy is owned the big card is marked by itself, and the small one still is not.
  EXPECT_FALSE(Shows(Show({cook}), "newMark"));
  EXPECT_TRUE(Shows(Show({.currency = cook, .showNewBadgeWhenNotObtained = true}, CardViewType::Medium), "newMark"));
  cook->Add(1);
  EXPECT_TRUE(Shows(Show({cook}), "newMark"));
  EXPECT_FALSE(Shows(Show({cook}, CardViewType::Small), "newMark"));
}

TEST_F(CardViews, OnlyACostumeThatIsOwnedCanBeWorn) {
  const auto tobin = game.Resolve<ILoaderService>().LoadEntity<Character, CharacterData>("character_e1");
  // A reference into the character's saved data, so each later check reads the costume worn at
  // that moment.
  const auto& worn = static_cast<OrvikCharacterSavedData&>(tobin->characterSavedData());
  const auto diver = Card("character_card_e1_01");
  // One copy of the standard costume is owned from the start, and none of the other, so the first
  // reads as worn and the second as locked behind a stage.
  Card("character_card_e1")->Add(1);
  auto& standard = CostumeView::Create(At("screens"), {tobin, Card("character_card_e1")});
  auto& other = CostumeView::Create(At("screens"), {tobin, diver});
  EXPECT_EQ(Says(standard, "select/label"), "Wearing");
  EXPECT_EQ(Says(standard, "bonus"), "SPEED");
  EXPECT_EQ(Says(other, "condition"), "From stage 2");

  // Not won yet, it has no button to wear it by, but a line that says where it is won: a costume's first copy comes
  // only from a live event, as the grand prize.
  diver->currencySavedData().SetAvailability(true);
  other.Refresh();
  EXPECT_FALSE(other.button().node().activeSelf());
  EXPECT_EQ(Says(other, "name"), "Not won yet");
  EXPECT_EQ(Says(other, "whereabouts"), "Won as a live event's grand prize.");
  EXPECT_EQ(worn.costume(), "character_card_e1");
  // So is the starter event's own.
  const auto aviator = Card("character_card_e1_02");
  aviator->currencySavedData().SetAvailability(true);
  auto& prize = CostumeView::Create(At("screens"), {tobin, aviator});
  EXPECT_FALSE(prize.button().node().activeSelf());
  EXPECT_EQ(Says(prize, "whereabouts"), "Won as a live event's grand prize.");

  // The first copy brings the bonus and the button, and takes away the line that says where to win
  // it.
  diver->Add(1);
  other.Refresh();
  EXPECT_EQ(Says(other, "bonus"), "FROG FERRY");
  EXPECT_EQ(Says(other, "select/label"), "Wear");
  EXPECT_FALSE(Shows(other, "whereabouts"));
  // The standard costume's view changes its label with no Refresh() called here: views of one
  // character follow a change of costume by themselves.
  other.button().Click();
  EXPECT_EQ(worn.costume(), "character_card_e1_01");
  EXPECT_EQ(Says(standard, "select/label"), "Wear");
}

// The trunk is named by its id, and the picture must be the very sprite that the asset service
// gives for that id.
TEST_F(CardViews, ATrunkShowsItsPictureAndAmount) {
  const auto& view = GachaView::Create(At("screens"), {"gacha_gold", "x2"});
  EXPECT_EQ(Picture(view, "picture"), game.Resolve<AssetService>().GetGachaIcon("gacha_gold"));
  EXPECT_EQ(Says(view, "amount"), "x2");
}

}  // namespace
}  // namespace qf::game
