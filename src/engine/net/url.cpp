/*
 * Builds and checks web addresses on libcurl's URL parser. `ResolveUrl`, `IsWebUrl` and
 * `IsLoopbackUrl` each feed a fresh `ParsedUrl`, which remembers the last address so that the next
 * can be relative to it, while `UrlBelow` works on plain text and does not check its base.
 */
#include "engine/net/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "base/files.h"
#include "base/text.h"

namespace qf {
namespace {

class ParsedUrl {
 public:
  /// Takes an absolute address, or one relative to the last. False unless the result is http or https.
  bool Follow(std::string_view url) {
    // The parser takes a C string and would silently ignore whatever follows a NUL.
    if (Contains(url, {"\0", 1})) return false;
    if (curl_url_set(m_url.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
    const std::string scheme = Part(CURLUPART_SCHEME);
    return scheme == "http" || scheme == "https";
  }

  // Empty when the address lacks the part. The library allocates the text, so its own `curl_free`
  // must release it.
  [[nodiscard]] std::string Part(CURLUPart part) const {
    char* text = nullptr;
    if (curl_url_get(m_url.get(), part, &text, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return text;
  }

 private:
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> m_url{curl_url(), curl_url_cleanup};
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || Contains("-._~", {&c, 1});
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      // A plain `char` may be negative, which would index before `kDigits`. The byte 195 gives 12
      // and 3, hence "%C3".
      const auto byte = static_cast<unsigned char>(c);
      encoded += {'%', kDigits[byte / 16], kDigits[byte % 16]};
    }
  }
  return encoded;
}

std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference) {
  ParsedUrl url;
  // The base goes first, as the parser resolves a reference against what it holds: from "/a/b",
  // "c" leads to "/a/c". An empty reference leaves the base.
  if (!url.Follow(base) || (!reference.empty() && !url.Follow(reference))) return std::nullopt;
  return url.Part(CURLUPART_URL);
}

std::optional<std::string> UrlBelow(std::string_view base, std::string_view relativePath) {
  if (!IsSafeRelativePath(relativePath)) return std::nullopt;
  if (base.ends_with('/')) base.remove_suffix(1);
  std::string url(base);
  // Splitting before encoding keeps the separators: "a b/c" adds "/a%20b/c".
  for (const std::string& segment : Split(relativePath, '/')) url += '/' + PercentEncode(segment);
  return url;
}

bool IsWebUrl(std::string_view url) { return ParsedUrl().Follow(url); }

bool IsLoopbackUrl(std::string_view url) {
  ParsedUrl parsed;
  if (!parsed.Follow(url)) return false;
  const std::string host = ToLower(parsed.Part(CURLUPART_HOST));
  // A host name may also begin with "127.", so only digits and dots count as an address.
  const bool numeric = std::ranges::all_of(host, [](char c) { return IsDigit(c) || c == '.'; });
  return host == "localhost" || host == "[::1]" || (numeric && host.starts_with("127."));
}

}  // namespace qf
