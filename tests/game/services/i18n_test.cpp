/*
 * Checks how a key becomes a text: which table and which variant of the key is tried first, and
 * what shows when nothing matches. Most cases load a small English table, with or without a table
 * of the language over it, and compare the result of a lookup. The last test follows the text
 * through to a label in a node, which has to change when new tables are loaded.
 */
#include "game/services/i18n.h"

#include <gmock/gmock.h>

#include "engine/render/text.h"
#include "game/model/currencies.h"
#include "game/services/i18n_text.h"
#include "services_fixture.h"

namespace qf::game {
namespace {

// The variants of "k" give different texts, so a result tells which key was found.
constexpr const char* kEnglish = R"({"hello_you": "Hello {0}", "blank": "Blank", "only": "Only", "k": "plain",
    "k.event": "event", "k.moon": "moon", "k.two": "two", "k.sun.one": "whole",
    "currency.glow.name": "Glow", "currency.coins.name": "Coins", "currency.event_beams.name": "Beams"})";

TEST(I18N, FallsBackFromTheLanguageToEnglishToTheKey) {
  const ActiveContent content;
  I18N texts(content, /*markFallbacks=*/true);
  texts.Deserialize(Json::Parse(R"({"hello_you": "Oi {0}", "blank": ""})"), Json::Parse(kEnglish));

  // Keys are lower-cased and their spaces become underscores before the lookup.
  EXPECT_EQ(texts.Get("Hello You", 3), "Oi 3");
  EXPECT_EQ(texts.Get("hello_you"), "Oi {0}");
  // An empty text counts as missing, so English answers, and the star marks the fallback.
  EXPECT_EQ(texts.Get("blank"), "Blank *");
  EXPECT_EQ(texts.Get("No Such"), "no_such");
  // The default is tried as a key first. When it has no text either, it is returned untouched,
  // with its placeholder unfilled.
  EXPECT_EQ(texts.GetOrDefault("none", "hello_you", "eu"), "Oi eu");
  EXPECT_EQ(texts.GetOrDefault("none", "As {0} Is", 1), "As {0} Is");

  // A table that is not an object throws and leaves the earlier texts in place, as the next lookup
  // shows.
  EXPECT_THROW(texts.Deserialize(nullptr, Json::Parse("[]")), JsonError);
  EXPECT_EQ(texts.Get("only"), "Only *");
  texts.Deserialize(nullptr, Json::Parse(kEnglish));
  EXPECT_EQ(texts.Get("only"), "Only");
}

TEST(I18N, AnEventTriesItsOwnTextsFirst) {
  ActiveContent content;
  I18N texts(content);
  texts.Deserialize(nullptr, Json::Parse(kEnglish));
  for (const auto& [id, text] : {std::pair{"main_game", "plain"},
                                 {"sun.one", "whole"},
                                 {"moon.two", "moon"},
                                 {"sun.two", "two"},
                                 {"sun", "event"}}) {
    // The id is changed after the texts are loaded, so it has to be read at each lookup. For
    // "moon.two" the first part wins over the second; "sun.two" has no text for "sun" and takes
    // "two"; "sun" alone falls to "k.event". The main game skips that one and uses the plain key.
    content.contentToLoad = id;
    EXPECT_EQ(texts.Get("k"), text);
    EXPECT_EQ(texts.Get("only"), "Only");
  }
}

TEST(I18N, AKeyWithoutTextShowsAsItStandsAndIsLoggedOnce) {
  const ActiveContent content;
  LogCapture log;
  I18N texts(content);
  texts.Deserialize(nullptr, Json::Parse(kEnglish));
  for (int redraw = 0; redraw < 3; ++redraw) EXPECT_EQ(texts.Get("Screen.No Such", redraw), "screen.no_such");
  EXPECT_EQ(texts.Get("only"), "Only");
  EXPECT_THAT(log.errors, testing::ElementsAre("[I18N.Get]: No text for the key 'screen.no_such'"));
}

TEST(I18N, NamesACurrencyByEventResourceThenIdThenResource) {
  const ActiveContent content;
  LogCapture log;
  I18N texts(content);
  texts.Deserialize(nullptr, Json::Parse(kEnglish));
  // A resource starting with "event" wins over the id. Otherwise the id comes first, then the
  // resource, and if both fail the key built from the resource shows.
  for (const auto& [id, resource, name] : {std::tuple{"coins", "event_beams", "Beams"},
                                           {"coins", "glow", "Coins"},
                                           {"idle", "glow", "Glow"},
                                           {"idle", "x", "currency.x.name"}}) {
    OrvikCurrencyData currency;
    currency._id = id;
    currency._resource = resource;
    EXPECT_EQ(texts.GetCurrencyName(currency), name);
  }
  EXPECT_THAT(log.errors, testing::ElementsAre(testing::EndsWith("currency 'idle'")));
}

TEST(I18NText, ShowsTheBuiltInTextUntilAnotherArrives) {
  ServicesApp game;
  game.AddAssets({{std::string(I18N::kBuiltInTexts), kEnglish}});
  Node& label = game.Spawn(R"(<node><Text/><I18NText key="only"/></node>)");
  EXPECT_EQ(label.Get<Text>()->text(), "Only");

  label.Get<I18NText>()->SetKey("hello_you", 5);
  // The label keeps its key and argument, so loading new texts is enough to redraw it as "Oi 5".
  game.Get<I18N>().Deserialize(Json::Parse(R"({"hello_you": "Oi {0}"})"), nullptr);
  EXPECT_EQ(label.Get<Text>()->text(), "Oi 5");
}

}  // namespace
}  // namespace qf::game
