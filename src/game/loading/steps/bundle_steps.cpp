/*
 * Brings the asset bundles from their source into memory in four loading steps: the manager is set
 * up, the player agrees to the download, missing bundles are fetched, and the bundles are loaded.
 * The steps share the injected bundle manager and a streaming flag in the loading arguments. The
 * first step settles that flag and the later ones read it, so it has to run before them. A failure
 * leaves a step as a thrown Error, while the download groups kept in members feed the progress bar
 * and its text.
 */
#include "base/log.h"
#include "engine/application.h"
#include "game/loading/loading_operation.h"
#include "game/loading/steps/steps.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/i18n.h"
#include "game/ui/loading/loading_screen_popup.h"

namespace qf::game {
namespace {

constexpr std::string_view kUseStreamingAssets = "use_streaming_assets";

// Dividing as double keeps the fraction: 1572864 bytes become 1.5 and are shown as "1.50".
std::string Megabytes(std::int64_t bytes) { return ToText(static_cast<double>(bytes) / 1024 / 1024, "0.00"); }

// Common base of the four steps. Query is a pointer to a const member of the manager, so one loop
// over the groups serves both the missing names and the full list.
class BundleLoadingOperation : public LoadingOperation {
 protected:
  using LoadingOperation::LoadingOperation;
  using Query = std::vector<std::string> (AssetBundleManager::*)(std::string_view) const;

  /// Those of every group, or of the main one alone while the bundles packed with the game are used.
  [[nodiscard]] std::vector<std::string> Bundles(const LoadingArguments& args, Query query) const {
    std::vector<std::string> groups = AssetBundleSettings::Load(app()).AllGroups(app().device().platform());
    // Cutting the list to one entry relies on the main group being first in the settings.
    if (args.GetBool(kUseStreamingAssets)) groups.resize(1);
    std::vector<std::string> names;
    // Names are appended group by group and not checked for duplicates, so a bundle listed in two
    // groups would appear twice.
    for (const std::string& group : groups)
      std::ranges::copy((*m_bundleManager.*query)(group), std::back_inserter(names));
    return names;
  }

  Injected<AssetBundleManager> m_bundleManager{this};
};

class InitAssetBundlesLoadingOperation final : public BundleLoadingOperation {
 public:
  explicit InitAssetBundlesLoadingOperation(Container& container)
      : BundleLoadingOperation(container, Keyed("init_asset_bundles", "Checking updates", "Failed to check updates",
                                                "There was an error checking updates. Please try again. If the error "
                                                "persists, contact the support.")) {}

  // Settles where the bundles come from, then sets up the manager unless an earlier run has
  // already done so.
  Routine Load(LoadingArguments& args) override {
    // The packed bundles are used only when the caller asked for them and this is still the first
    // session. With the flag true but isFirstSession stored as false, the result is false and the
    // network is used.
    const bool streaming =
        DevicePrefsUtility(app().preferences()).GetBool("isFirstSession", true) && args.GetBool(kUseStreamingAssets);
    // Written back before the early return below, so that the later steps see the settled value
    // even when the manager needs no setup.
    args.SetBool(kUseStreamingAssets, streaming);
    if (m_bundleManager->IsInitialized()) {
      LogInfo("InitAssetBundlesLoadingOperation is initialized");
      co_await NextFrame();
      co_return;
    }
    const auto init = m_bundleManager->Init(
        streaming ? AssetBundleLoadOptions::FromStreamingAssets()
                  : AssetBundleLoadOptions::FromNetwork(args.GetString("cdn_url"), app().device()));
    co_await init;
    // A failed setup is reported through the awaited object, and is turned into an exception here
    // so that the step fails.
    if (!init->isSuccess()) throw Error(init->failMessage());
  }

  // Resets the manager only while its setup is under way. A finished setup is kept, and the next
  // Load then takes the early return.
  void Cancel() override {
    BundleLoadingOperation::Cancel();
    if (m_bundleManager->IsInitializing()) m_bundleManager->Reset();
  }
};

// Asks for consent before bundles are fetched over the network, and ends at once when there is
// nothing to fetch.
class ConfirmAssetBundlesDownloadLoadingOperation final : public BundleLoadingOperation {
 public:
  explicit ConfirmAssetBundlesDownloadLoadingOperation(Container& container)
      : BundleLoadingOperation(container,
                               Keyed("confirm_asset_bundle_download", "Check bundles", "Failed to check bundles",
                                     "There was an error checking the bundles. Please try again. If the error "
                                     "persists, contact the support.")) {
    // The step waits for a person, who may take as long as they like.
    m_traits.hasTimeout = false;
  }

  Routine Load(LoadingArguments& args) override {
    // Packed bundles need no network download, so there is nothing to agree to. The flag is the
    // one settled by the setup step.
    if (args.GetBool(kUseStreamingAssets)) co_return;
    const auto missing = Bundles(args, &AssetBundleManager::GetMissingAssetBundleNames);
    if (missing.empty()) co_return;

    // The sum is kept in 64 bits, since large sets pass the 32-bit range: three bundles of 1 GiB
    // make 3221225472 bytes, shown as "3072.00MB".
    std::int64_t bytes = 0;
    for (const std::string& name : missing) bytes += m_bundleManager->GetAssetBundleSize(name);
    // The popup's callback only sets m_accepted; the wait below notices the change and lets Load
    // finish. No callback for a refusal is passed, so accepting is the one way for Load to go on.
    m_confirmDownloadScreen->Show(
        {.title = Localized({"screen.asset_bundles.title", "Download Required"}),
         .topMessage = Localized({"screen.asset_bundles.description",
                                  "A Download is required to continue to play. It is recommended that you enable wifi "
                                  "on your device."}),
         .bottomMessage = Megabytes(bytes) + "MB",
         .confirmText = Localized({"button.accept", "Accept"}),
         .onConfirm = m_lifetime.Guard([this] { m_accepted = true; })});
    co_await Until([this] { return m_accepted; });
  }

 private:
  Injected<LoadingScreenPopup> m_confirmDownloadScreen{this};
  bool m_accepted = false;
};

// Fetches the missing bundles and reports how far the download has come, both as a fraction and as
// text.
class DownloadAssetBundlesLoadingOperation final : public BundleLoadingOperation {
 public:
  explicit DownloadAssetBundlesLoadingOperation(Container& container)
      : BundleLoadingOperation(container, Keyed("download_asset_bundles", "", "Failed to download assets",
                                                "There was an error downloading the assets. Please try again. If the "
                                                "error persists, contact the support.")) {
    m_traits.hasOwnBar = true;
  }

  Routine Load(LoadingArguments& args) override {
    // Kept in a member because DisplayMessage receives no arguments.
    m_isDownloadingFromStreamingAssets = args.GetBool(kUseStreamingAssets);
    // The group lives in a member rather than a local, so that Progress and DisplayMessage can
    // read it while Load is suspended on it.
    m_download = m_bundleManager->DownloadAssetBundles(Bundles(args, &AssetBundleManager::GetMissingAssetBundleNames));
    co_await *m_download;
    if (m_download->isSuccess()) co_return;

    // The description is swapped before the throw, so that the failure is shown with advice that
    // fits its cause. Any other error keeps the general text given in the constructor.
    if (m_download->error() == OperationError::InputOutput) {
      // The key repeats its prefix, and the texts have it so.
      m_traits.failDescription = {"loading_operation.loading_operation.no_space_disk_available",
                                  "There was an error downloading the assets. Please make sure you have enough free "
                                  "disk space and try again. If the error persists, contact the support."};
    } else if (m_download->error() == OperationError::HttpRequest) {
      m_traits.failDescription = {"loading_operation.no_internet_connection",
                                  "There was an connection error. Please verify your internet connection or try again. "
                                  "If the error persists, contact the support."};
    }
    throw Error(m_download->failMessage());
  }

  // The downloads belong to the manager, so cancelling the step has to stop them there as well.
  void Cancel() override {
    BundleLoadingOperation::Cancel();
    m_bundleManager->AbortDownloadsInProgress();
  }

  // Zero until Load has created the group, as the bar may be asked for its value earlier.
  [[nodiscard]] float Progress() const override { return m_download ? m_download->totalProgress() : 0; }

  // Packed bundles get a fixed text without sizes. Otherwise the text is empty before the group
  // exists, and then counts up.
  [[nodiscard]] std::string DisplayMessage() const override {
    if (m_isDownloadingFromStreamingAssets) {
      return Localized({"loading_operation.loading_asset_bundles_from_streaming_assets", "Loading assets..."});
    }
    if (!m_download) return "";
    // With 5242880 of 20971520 bytes done, the default text reads "Downloading assets: 5.00MB of
    // 20.00MB". Both sizes are also passed as arguments for the translated text.
    const std::string done = Megabytes(m_download->totalDownloadedBytes());
    const std::string total = Megabytes(m_download->totalLength());
    return m_i18N->GetOrDefault(m_traits.displayMessage.key, Format("Downloading assets: {0}MB of {1}MB", done, total),
                                done, total);
  }

 private:
  std::optional<DownloadAssetBundleAsyncOperationGroup> m_download;
  bool m_isDownloadingFromStreamingAssets = false;
};

// Loads the bundles that the former steps brought in, with one repair attempt if loading fails.
class LoadAssetBundlesLoadingOperation final : public BundleLoadingOperation {
 public:
  explicit LoadAssetBundlesLoadingOperation(Container& container)
      : BundleLoadingOperation(container, Keyed("load_asset_bundles", "Loading assets", "Failed to load assets",
                                                "There was an error loading the assets. Please try again. If the error "
                                                "persists, contact the support.")) {}

  Routine Load(LoadingArguments& args) override {
    // A bundle that fails to load is dropped from the cache, and is fetched once more before the step gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The missing names are asked for again on each attempt, so the second one picks up whatever
      // the first failed load dropped.
      const auto download =
          m_bundleManager->DownloadAssetBundles(Bundles(args, &AssetBundleManager::GetMissingAssetBundleNames));
      co_await download;
      // A failed download ends the step at once; the second attempt is for failed loads alone.
      if (!download.isSuccess()) throw Error(download.failMessage());

      // Takes every name of the chosen groups, not just those fetched above. On a second attempt
      // the new group replaces the old one, and Progress follows the new one.
      m_load = m_bundleManager->LoadAssetBundles(Bundles(args, &AssetBundleManager::GetAssetBundleNames));
      co_await *m_load;
      if (m_load->isSuccess()) co_return;
    }
    // m_load is set here, because the loop is only left this way after both attempts have assigned
    // it. The message is that of the second attempt.
    throw Error(m_load->failMessage());
  }

  // Load may be waiting on a download rather than on a load, so the downloads are stopped too.
  void Cancel() override {
    BundleLoadingOperation::Cancel();
    m_bundleManager->AbortDownloadsInProgress();
  }

  [[nodiscard]] float Progress() const override { return m_load ? m_load->totalProgress() : 0; }

 private:
  std::optional<LoadAssetBundleAsyncOperationGroup> m_load;
};

}  // namespace

// The steps are listed in the order in which the streaming flag and the bundles pass from one to
// the next.
void AddBundleSteps(LoadingOperationFactory& factory) {
  factory.Add<InitAssetBundlesLoadingOperation, ConfirmAssetBundlesDownloadLoadingOperation,
              DownloadAssetBundlesLoadingOperation, LoadAssetBundlesLoadingOperation>();
}

}  // namespace qf::game
