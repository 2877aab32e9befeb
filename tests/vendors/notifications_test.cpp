#include "vendors/notifications.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/device/preferences.h"
#include "support/test_app.h"

namespace qf::vendors {
namespace {

/// A notification service that shows what it is given and can be clicked.
struct FakeNotifier final : IDesktopNotifier {
  struct Shown {
    int id;
    std::string title;
    std::function<void()> onClicked;
  };

  std::vector<Shown>* shown;
  std::vector<int>* closed;
  bool available = true;

  FakeNotifier(std::vector<Shown>& shownNotices, std::vector<int>& closedNotices)
      : shown(&shownNotices), closed(&closedNotices) {}

  bool Show(int id, const std::string& title, const std::string&, std::function<void()> onClicked) override {
    if (!available) return false;
    shown->push_back({id, title, std::move(onClicked)});
    return true;
  }
  void Close(int id) override { closed->push_back(id); }
  void Poll() override {}
};

LocalNotice DueIn(const TestApp& test, std::string title, Millis millis) {
  return {.title = std::move(title), .fireTime = test.app.clock().UtcNow() + millis};
}

// While minimised, a notice is shown once it is due and not before; a click on it restores the window and names it
// as the one that opened the game; a cancel closes what was shown and forgets the opener.
TEST(DesktopNotificationsTest, ShowsWhatComesDueWhilePausedAndAClickOpensTheGame) {
  TestApp test;
  std::vector<FakeNotifier::Shown> shown;
  std::vector<int> closed;
  DesktopNotifications notifications(test.app, std::make_unique<FakeNotifier>(shown, closed));
  const int soon = notifications.Schedule(DueIn(test, "soon", 60 * kSecond));
  const int later = notifications.Schedule(DueIn(test, "later", kDay));
  EXPECT_NE(soon, later);

  test.app.SetPaused(true);
  test.app.StepPaused();
  EXPECT_THAT(shown, testing::IsEmpty());
  test.clock.Advance(61);
  test.app.StepPaused();
  test.app.StepPaused();
  ASSERT_EQ(shown.size(), 1U) << "each is shown once";
  EXPECT_EQ(shown.front().title, "soon");
  EXPECT_FALSE(notifications.LastOpenedId());

  shown.front().onClicked();
  EXPECT_EQ(notifications.LastOpenedId(), soon);
  EXPECT_TRUE(test.app.TakeForegroundRequest()) << "the window is brought back";
  EXPECT_FALSE(notifications.Open(12345));

  notifications.CancelAll();
  EXPECT_THAT(closed, testing::ElementsAre(soon));
  EXPECT_THAT(notifications.Scheduled(), testing::IsEmpty());
  EXPECT_FALSE(notifications.LastOpenedId());
}

// Without a service, or when it stops answering, a notice is only recorded, and nothing fails.
TEST(DesktopNotificationsTest, WithoutAServiceNoticesAreOnlyRecorded) {
  TestApp test;
  DesktopNotifications bare(test.app, nullptr);
  const int id = bare.Schedule(DueIn(test, "due", kSecond));
  test.clock.Advance(2);
  test.app.StepPaused();
  ASSERT_EQ(bare.Scheduled().size(), 1U);
  EXPECT_TRUE(bare.Scheduled().front().shown);
  EXPECT_TRUE(bare.Open(id));
  EXPECT_EQ(bare.LastOpenedId(), id);

  std::vector<FakeNotifier::Shown> shown;
  std::vector<int> closed;
  auto notifier = std::make_unique<FakeNotifier>(shown, closed);
  notifier->available = false;
  DesktopNotifications refused(test.app, std::move(notifier));
  (void)refused.Schedule(DueIn(test, "a", 0));
  (void)refused.Schedule(DueIn(test, "b", 0));
  test.app.StepPaused();
  EXPECT_THAT(shown, testing::IsEmpty());
  EXPECT_EQ(std::ranges::count(refused.Scheduled(), true, &ScheduledNotice::shown), 2);
}

// A session without a message bus, as in CI, has no desktop service to reach, and asks for none.
TEST(DesktopNotificationsTest, NoSessionBusMeansNoNotifier) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptBus = bus ? bus : "";
  const std::string keptRuntime = runtime ? runtime : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-folder", 1);
  EXPECT_EQ(MakeDesktopNotifier("Quillfens"), nullptr);
  if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", keptBus.c_str(), 1);
  runtime ? setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

// The leave is asked once, granted by the desktop, and kept on the device.
TEST(DesktopNotificationsTest, KeepsThePlayersLeave) {
  TestApp test;
  DesktopNotifications notifications(test.app, nullptr);
  EXPECT_EQ(notifications.Authorization(), NotificationAuthorization::NotDetermined);
  bool answered = false;
  notifications.RequestAuthorization([&](bool granted) { answered = granted; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(DesktopNotifications(test.app, nullptr).Authorization(), NotificationAuthorization::Authorized);
}

}  // namespace
}  // namespace qf::vendors
