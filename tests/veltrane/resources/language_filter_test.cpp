/*
 * Feeds the language filter two CSV lists, replacements and banned words, from the test server and
 * checks which texts it bans and when it keeps its old lists. One handler serves both downloads
 * and tells them apart by the end of the request's target.
 */
#include "veltrane/resources/language_filter.h"

#include <gmock/gmock.h>

#include "veltrane/client_fixture.h"

namespace qf::veltrane {
namespace {

using testing::ElementsAre;

struct LanguageFilter : ClientFixture {
  void ServeLists(CannedAnswer replaces, CannedAnswer words) {
    server.Handle(
        "*", [=](const RecordedRequest& request) { return request.target.ends_with("=Replace") ? replaces : words; });
  }

  LanguageFilterController& filter = sdk.languageFilter();
  std::vector<bool> results;
  const LanguageFilterController::OnUpdated record = [this](bool success) { results.push_back(success); };
};

TEST_F(LanguageFilter, SeesThroughDisguisesWithEitherLineEnd) {
  for (const char* end : {"\n", "\r\n"}) {
    ServeLists({200, Format(R"("From","To"{0}" 0 ","O","x"{0}".",""{0}"ph","f"{0}"z","zz"{0})", end)},
               {200, Format(R"("header"{0}"foo"{0}"Caps"{0}"éж")", end)});
    filter.Initialize(owner);
    Settle();
    // "F00" becomes "foo" through the 0 to O rule and case folding; "p h oo" loses its spaces and
    // then turns "ph" into "f".
    for (const char* text : {"F00", "my\tfoo", "f.o.o", "p h oo", "ÉЖ", " \t", "", "z loops"})
      EXPECT_TRUE(filter.IsWordBanned(text)) << text;
    // Matches cover the whole text, the header row is no entry, and a listed word with capitals
    // matches nothing.
    for (const char* text : {"food", "header", "Caps"}) EXPECT_FALSE(filter.IsWordBanned(text)) << text;
  }
}

TEST_F(LanguageFilter, CallersShareADownloadAndAFailureKeepsTheLists) {
  filter.UpdateList(owner, record);
  EXPECT_THAT(results, ElementsAre(false)) << "before it is initialised";
  EXPECT_FALSE(filter.IsWordBanned(""));

  ServeLists({200, "h"}, {200, "h\n\"foo\""});
  filter.Initialize(owner, {.sheetId = "id", .wordTab = "Bad words"}, record);
  filter.UpdateList(owner, record);
  // The temporary lifetime ends with this statement, so its callback stays silent: three callers,
  // two results.
  filter.UpdateList(Lifetime(), record);
  Settle();
  EXPECT_THAT(results, ElementsAre(false, true, true));
  EXPECT_EQ(server.requests().size(), 2U);
  EXPECT_EQ(lastRequest().target, "/spreadsheets/d/id/gviz/tq?tqx=out:csv&sheet=Bad%20words");

  // One failed list fails the update, and "foo" stays banned.
  for (const int replaceStatus : {404, 200}) {
    results.clear();
    ServeLists({replaceStatus, "h"}, {500});
    filter.UpdateList(owner, record);
    Settle();
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_TRUE(filter.IsWordBanned("foo"));
  }
}

}  // namespace
}  // namespace qf::veltrane
