#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/device.h"

namespace qf {
class Application;
}

namespace qf::game {

/// Where bundles come from.
struct AssetBundleLoadOptions {
  /// Ends in '/'.
  std::string BaseUri;
  /// Those that the device prefers, best first.
  std::vector<std::string> Variants{"hd"};
  std::uint32_t MaxSimultaneousDownloads = 10;

  /// "<platform>/asset_bundles/", resolved against the content network's address.
  [[nodiscard]] static AssetBundleLoadOptions FromNetwork(std::string_view cdnUrl, const Device& device);
  /// The bundles packed with the game, which need no network.
  [[nodiscard]] static AssetBundleLoadOptions FromStreamingAssets();

  /// Empty, so that its download fails, unless the file lies below `BaseUri`.
  [[nodiscard]] std::string AddressOf(std::string_view fileName) const;
};

/// The groups of bundles. A group is the bundles whose names begin with it.
struct AssetBundleSettings {
  static constexpr std::string_view kResourceName = "AssetBundleSettings";

  /// The group that every start needs.
  std::string m_mainBundle;
  std::vector<std::string> m_availableAndroidBundles;
  std::vector<std::string> m_availableIosBundles;

  [[nodiscard]] static AssetBundleSettings Load(const Application& app);
  void Describe(Fields& f);

  [[nodiscard]] const std::vector<std::string>& GetAvailableBundles(Platform platform) const {
    return platform == Platform::IOS ? m_availableIosBundles : m_availableAndroidBundles;
  }
  /// The main group, and then the platform's others.
  [[nodiscard]] std::vector<std::string> AllGroups(Platform platform) const;
};

}  // namespace qf::game
