/*
 * Lets the makers point the game at another content bucket: a checked name and an override switch
 * are stored on the device, and the button asks the application to quit.
 */
#include "base/error.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

// The field shows "N/A" while nothing is stored under this key.
constexpr std::string_view kBucketKey = "content_bucket";

// Read at the next start, which the button brings about.
struct ContentBucketOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<ContentBucketOptions>;
constexpr Row kRows[] = {
    {.name = "ContentBucket",
     .kind = DebugKind::Text,
     .get = [](ContentBucketOptions& g) { return g.game.prefs().GetString(kBucketKey, "N/A"); },
     .set =
         [](ContentBucketOptions& g, std::string_view typed) {
           // Comes before the check, which refuses capitals and blanks: " Dev/1.0 " is tested and
           // stored as "dev/1.0".
           const std::string bucket = DebugOptions::Normalised(typed);
           // Throws before the write, so a refused name leaves the stored bucket as it was.
           if (!DebugOptions::IsSafeBucket(bucket)) throw Error("a bucket is folder names joined by '/'");
           g.game.prefs().SetString(kBucketKey, bucket);
         }},
    {.name = "Override", .kind = DebugKind::Toggle, .deviceKey = "override_content_bucket"},
    {.name = "Apply", .press = [](ContentBucketOptions& g) { g.game.app().RequestQuit(); }, .anyScene = true},
};

}  // namespace

const OptionGroupKind& ContentBucketGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Content Bucket");
  return kKind;
}

}  // namespace qf::game
