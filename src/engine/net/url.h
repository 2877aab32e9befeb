#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qf {

/// Percent-encodes all but letters, digits and "-._~", so that the text is one path segment or query value.
[[nodiscard]] std::string PercentEncode(std::string_view text);

/// Where `reference` leads from `base`, as a link would. None unless that is a well-formed http or https address.
[[nodiscard]] std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference);

/// `base`, one '/', and `relativePath` with each segment encoded. None for a path that would not stay below `base`.
[[nodiscard]] std::optional<std::string> UrlBelow(std::string_view base, std::string_view relativePath);

/// Whether this is a well-formed, absolute http or https address.
[[nodiscard]] bool IsWebUrl(std::string_view url);

/// Whether a web address names this machine.
[[nodiscard]] bool IsLoopbackUrl(std::string_view url);

}  // namespace qf
