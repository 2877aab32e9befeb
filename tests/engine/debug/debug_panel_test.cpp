#include "engine/debug/debug_panel.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#include "engine/device/preferences.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

constexpr Vec2 kScreen{540, 960};

class DebugPanelTest : public testing::Test {
 protected:
  DebugPanelTest() {
    panel.table().Add({.group = "Game Data", .name = "Crash", .invoke = [] { throw Error("Forced exception"); }});
    panel.table().Add({.group = "Game Data", .name = "Count", .invoke = [this] { ++presses; }});
    panel.table().Add(
        {.group = "Game Data", .name = "Later", .invoke = [this] { ++presses; }, .enabled = [this] { return ready; }});
    panel.table().Add({.group = "Currency",
                       .name = "Amount",
                       .kind = DebugKind::Text,
                       .get = [this] { return amount; },
                       .set = [this](std::string_view typed) { amount = typed; }});
  }

  TempFolder folder;
  Path file = folder.path() / "preferences.json";
  Preferences preferences{file};
  DebugPanel panel{preferences};
  LogCapture log;
  int presses = 0;
  bool ready = false;
  std::string amount = "1e6";
};

// The panel opens for the listed player with the day's code alone, and builds and draws its frames without a display.
TEST_F(DebugPanelTest, OpensOnlyWithTheTriggerAndTheCode) {
  panel.Trigger();
  EXPECT_FALSE(panel.isShowing());
  EXPECT_FALSE(panel.Open("2912"));

  panel.SetTrigger(true, "2912");
  panel.Trigger();
  EXPECT_TRUE(panel.isShowing());
  EXPECT_FALSE(panel.isOpen());
  EXPECT_FALSE(panel.Open("1234"));
  int opened = 0;
  const Subscription counting = panel.visibilityChanged().Subscribe([&](bool open) { opened += open; });
  EXPECT_TRUE(panel.Open("2912"));
  EXPECT_EQ(opened, 1);
  for (int frame = 0; frame < 3; ++frame) panel.BuildFrame(kScreen, 1.0f / 60);
  panel.Trigger();
  EXPECT_FALSE(panel.isShowing());
  // ImGui keeps no file of its own.
  EXPECT_FALSE(std::filesystem::exists("imgui.ini"));
}

// A click on a group's header, pressed and released between two frames, opens the group.
TEST_F(DebugPanelTest, AClickOnAHeaderOpensItsGroup) {
  panel.SetTrigger(true, "");
  panel.Trigger();
  ASSERT_TRUE(panel.isOpen());
  panel.BuildFrame(kScreen, 1.0f / 60);
  panel.PointerMove({100, 60});
  panel.BuildFrame(kScreen, 1.0f / 60);
  panel.PointerButton(0, true);
  panel.PointerButton(0, false);
  for (int frame = 0; frame < 3; ++frame) panel.BuildFrame(kScreen, 1.0f / 60);
  EXPECT_FALSE(panel.IsCollapsed("Game Data"));
  EXPECT_TRUE(panel.IsCollapsed("Currency"));
}

// A finger works the panel as the mouse does, and the town under it hears nothing of it.
TEST_F(DebugPanelTest, AFingerTapOnAHeaderOpensItsGroup) {
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  EXPECT_FALSE(panel.HandleEvent(finger, {100, 60}));
  panel.SetTrigger(true, "");
  panel.Trigger();
  ASSERT_TRUE(panel.isOpen());
  panel.BuildFrame(kScreen, 1.0f / 60);
  finger.type = SDL_FINGERMOTION;
  EXPECT_TRUE(panel.HandleEvent(finger, {100, 60}));
  panel.BuildFrame(kScreen, 1.0f / 60);
  finger.type = SDL_FINGERDOWN;
  EXPECT_TRUE(panel.HandleEvent(finger, {100, 60}));
  finger.type = SDL_FINGERUP;
  EXPECT_TRUE(panel.HandleEvent(finger, {100, 60}));
  for (int frame = 0; frame < 3; ++frame) panel.BuildFrame(kScreen, 1.0f / 60);
  EXPECT_FALSE(panel.IsCollapsed("Game Data"));
}

// The code typed and a quick Enter, pressed and released between two frames, open the panel.
TEST_F(DebugPanelTest, AQuickEnterAtTheCodeOpensThePanel) {
  panel.SetTrigger(true, "2912");
  panel.Trigger();
  ASSERT_FALSE(panel.isOpen());
  for (int frame = 0; frame < 2; ++frame) panel.BuildFrame(kScreen, 1.0f / 60);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof(typed.text.text), "2912");
  EXPECT_TRUE(panel.HandleEvent(typed, {}));
  panel.BuildFrame(kScreen, 1.0f / 60);
  SDL_Event key{};
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  key.type = SDL_KEYDOWN;
  EXPECT_TRUE(panel.HandleEvent(key, {}));
  key.type = SDL_KEYUP;
  EXPECT_TRUE(panel.HandleEvent(key, {}));
  for (int frame = 0; frame < 2; ++frame) panel.BuildFrame(kScreen, 1.0f / 60);
  EXPECT_TRUE(panel.isOpen());
}

// A fresh device shows every group collapsed; a click on a header is kept on the device at once.
TEST_F(DebugPanelTest, KeepsTheGroupsCollapsedUntilOpenedAndRemembers) {
  EXPECT_TRUE(panel.IsCollapsed("Game Data"));
  panel.SetCollapsed("Game Data", false);
  EXPECT_FALSE(panel.IsCollapsed("Game Data"));
  EXPECT_TRUE(panel.IsCollapsed("Currency"));

  Preferences reread(file);
  EXPECT_EQ(reread.GetInt("debugoptions_category_collapsed_Game Data", 7), 0);
  EXPECT_EQ(panel.table().Groups(), (std::vector<std::string>{"Game Data", "Currency"}));
}

// An action that throws is logged and the panel goes on; a row that cannot work yet refuses.
TEST_F(DebugPanelTest, AThrowIsLoggedAndADisabledRowRefuses) {
  EXPECT_FALSE(DebugTable::Press(*panel.table().Find("Game Data/Crash")));
  EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("Forced exception")));
  EXPECT_TRUE(DebugTable::Press(*panel.table().Find("Count")));

  EXPECT_FALSE(DebugTable::Press(*panel.table().Find("Later")));
  ready = true;
  EXPECT_TRUE(DebugTable::Press(*panel.table().Find("Later")));
  EXPECT_EQ(presses, 2);

  EXPECT_TRUE(DebugTable::Set(*panel.table().Find("Amount"), "25"));
  EXPECT_EQ(DebugTable::Value(*panel.table().Find("Currency/Amount")), "25");
  EXPECT_EQ(panel.table().Find("Nothing"), nullptr);
  log.errors.clear();
}

// The console keeps what the log says, a repeated line once with its count.
TEST_F(DebugPanelTest, TheConsoleCountsRepeatedLines) {
  LogWarning("twice");
  LogWarning("twice");
  LogInfo("once");
  const auto console = panel.console();
  ASSERT_GE(console.size(), 2u);
  EXPECT_EQ(console[console.size() - 2].message, "twice");
  EXPECT_EQ(console[console.size() - 2].count, 2);
  EXPECT_EQ(console.back().type, ConsoleEntry::Type::Log);
}

// An error line comes with the calls that led to it, one a line; an information line needs none.
TEST_F(DebugPanelTest, TheConsoleKeepsTheStackOfAnError) {
  LogError("traced");
  LogInfo("plain");
  const auto console = panel.console();
  ASSERT_GE(console.size(), 2u);
  const ConsoleEntry& error = console[console.size() - 2];
  ASSERT_EQ(error.message, "traced");
  EXPECT_THAT(error.stackTrace, testing::ContainsRegex("\\(test_engine\\+0x[0-9a-f]+\\)\n"));
  EXPECT_TRUE(error.stackTrace.ends_with("\n"));
  EXPECT_EQ(console.back().stackTrace, "");
  log.errors.clear();
}

}  // namespace
}  // namespace qf
