/*
 * Works out where bundles are fetched from and which groups of them a platform has. An address
 * that cannot be built becomes an empty text rather than an error, so the failure is left to the
 * request made with it.
 */
#include "game/services/bundles/settings.h"

#include "base/format.h"
#include "engine/net/url.h"
#include "game/services/assets/resources.h"
#include "game/services/bundles/request.h"

namespace qf::game {

AssetBundleLoadOptions AssetBundleLoadOptions::FromNetwork(std::string_view cdnUrl, const Device& device) {
  return {.BaseUri = ResolveUrl(cdnUrl, Format("{0}/asset_bundles/", device.platformName())).value_or("")};
}

AssetBundleLoadOptions AssetBundleLoadOptions::FromStreamingAssets() {
  // The prefix makes Request::Get read from the packed folder, and the limit is so high that it
  // holds nothing back in practice.
  return {.BaseUri = Format("{0}cdn/asset_bundles/", Request::kPackagedScheme), .MaxSimultaneousDownloads = INT32_MAX};
}

std::string AssetBundleLoadOptions::AddressOf(std::string_view fileName) const {
  return UrlBelow(BaseUri, fileName).value_or("");
}

AssetBundleSettings AssetBundleSettings::Load(const Application& app) {
  return LoadResource<AssetBundleSettings>(app, kResourceName);
}

void AssetBundleSettings::Describe(Fields& f) {
  f("m_mainBundle", m_mainBundle);
  f("m_availableAndroidBundles", m_availableAndroidBundles);
  f("m_availableIosBundles", m_availableIosBundles);
}

std::vector<std::string> AssetBundleSettings::AllGroups(Platform platform) const {
  std::vector<std::string> groups{m_mainBundle};
  for (const std::string& group : GetAvailableBundles(platform)) {
    // The main group is already first, so a list that names it too must not add it twice.
    if (group != m_mainBundle) groups.push_back(group);
  }
  return groups;
}

}  // namespace qf::game
