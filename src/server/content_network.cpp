#include "server/content_network.h"

#include <array>
#include <charconv>

#include "base/format.h"

namespace qf::server {
namespace {

constexpr std::string_view kMaintenanceNotice = "maintenance.json";
constexpr std::string_view kBundleFolder = "asset_bundles/";
constexpr std::string_view kBackEndFolder = "backend/";

/// Bundles are asked for below a platform's name, and all platforms share them.
std::string_view WithoutPlatform(std::string_view path) {
  const std::string_view rest = path.substr(path.find('/') + 1);
  return rest.starts_with(kBundleFolder) ? rest : path;
}

}  // namespace

std::string Fingerprint(std::string_view bytes) {
  // FNV-1a, which unlike std::hash is the same in every build.
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  std::array<char, 16> digits{};
  return {digits.data(), std::to_chars(digits.begin(), digits.end(), hash, 16).ptr};
}

Response ContentNetwork::ServeFile(std::string_view path) const {
  path = WithoutPlatform(path);
  auto bytes = path.starts_with(kBackEndFolder) ? std::nullopt : Read(path);
  // The game knows that no maintenance is on by a 403.
  if (!bytes) return {.status = path == kMaintenanceNotice ? 403 : 404};
  const std::string tag = Format("\"{0}\"", Fingerprint(*bytes));
  return {.body = std::move(*bytes), .headers = {{"ETag", tag}}};
}

Response ContentNetwork::ServeSheet(std::string_view tab) const {
  auto text = Read(Format("sheets/{0}.csv", tab));
  if (!text) return {.status = 404};
  return {.body = std::move(*text), .headers = {{"Content-Type", "text/csv; charset=utf-8"}}};
}

Json ContentNetwork::BackEndSetting(std::string_view name) const {
  const std::string path = Format("{0}{1}.json", kBackEndFolder, name);
  const auto setting = Json::TryParse(Read(path).value_or("null"));
  if (!setting) throw Error(Format("{0} is not JSON", path));
  return *setting;
}

void ContentNetwork::Publish(std::string_view path, std::string_view bytes) const {
  WriteFileAtomically(PublishedFile(path), bytes, Flush::No);
}

void ContentNetwork::Withdraw(std::string_view path) const { std::filesystem::remove(PublishedFile(path)); }

std::optional<std::string> ContentNetwork::Read(std::string_view path) const {
  if (!IsSafeRelativePath(path)) return std::nullopt;
  for (const Path& file : {m_published / path, m_packed / path}) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) return ReadFile(file);
  }
  return std::nullopt;
}

Path ContentNetwork::PublishedFile(std::string_view path) const {
  if (!IsSafeRelativePath(path)) throw Error(Format("'{0}' is not a path on the content network", path));
  return m_published / path;
}

}  // namespace qf::server
