/*
 * Creates headless devices on temporary data folders and checks their stored id, their hold on the
 * folder, and which addresses they agree to open. The locale lookup is a free function and needs
 * no device.
 */
#include "engine/device/device.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace qf {
namespace {

TEST(DeviceTest, ADataFolderHasOneIdAndOneGameAtATime) {
  const TempFolder folder;
  const DeviceSettings settings{.dataFolder = folder / "new/data", .headless = true};
  std::string id;
  {
    const Device first(settings);
    id = first.id();
    // While first lives it holds the folder, so a second device on it must fail; the closing brace
    // releases it for the reopening below.
    EXPECT_THROW(Device{settings}, DataFolderInUse);
    EXPECT_NE(Device({.dataFolder = folder / "other", .headless = true}).id(), id);
  }
  EXPECT_EQ(Device(settings).id(), id);

  // A stored id that is malformed is replaced by a fresh one of 32 hex digits.
  WriteFile(settings.dataFolder / "device_id", "bad\r\nid");
  EXPECT_THAT(Device(settings).id(), testing::MatchesRegex("[0-9a-f]{32}"));
}

TEST(DeviceTest, OpensOnlyWebAndMailAddresses) {
  const TempFolder folder;
  Device device({.dataFolder = folder.path(), .headless = true});
  for (const char* url : {"https://example.com/a?b=c", "file:///etc/passwd", "--help", "example.com", "",
                          "javascript:alert(1)", "mailto:a@example.com\nx", "mailto:help@example.com"}) {
    device.OpenUrl(url);
  }
  // Refused addresses leave no record, even a mailto with a line break in it.
  EXPECT_THAT(device.openedUrls(), testing::ElementsAre("https://example.com/a?b=c", "mailto:help@example.com"));
}

TEST(DeviceTest, NamesTheLanguageOfALocale) {
  EXPECT_EQ(LanguageOfLocale("pt_BR.UTF-8"), "Portuguese");
  EXPECT_EQ(LanguageOfLocale("de"), "German");
  // Region and encoding are ignored, and a locale that names no language falls back to English.
  EXPECT_EQ(LanguageOfLocale("C.UTF-8"), "English");
}

}  // namespace
}  // namespace qf
