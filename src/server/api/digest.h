#pragma once

#include <string>
#include <string_view>

namespace qf::server {

/// SHA-256 of the bytes, as 64 lower-case hex digits. For keeping what proves an identity without keeping the proof.
[[nodiscard]] std::string Sha256Hex(std::string_view bytes);

}  // namespace qf::server
