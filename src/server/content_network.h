#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/json.h"
#include "server/http_listener.h"

namespace qf::server {

/// A name for bytes that changes with them, in hexadecimal. Not for secrets.
[[nodiscard]] std::string Fingerprint(std::string_view bytes);

/// The files that the server hands out: the packed content, with what has been published laid over it.
class ContentNetwork {
 public:
  ContentNetwork(Path packed, Path published) : m_packed(std::move(packed)), m_published(std::move(published)) {}

  /// The answer to a GET or HEAD of a path below "/cdn/".
  [[nodiscard]] Response ServeFile(std::string_view path) const;
  /// A tab of any spreadsheet, as CSV.
  [[nodiscard]] Response ServeSheet(std::string_view tab) const;

  /// One of the back end's own settings, kept in "backend/" and never served. Null when there is no such file.
  [[nodiscard]] Json BackEndSetting(std::string_view name) const;

  void Publish(std::string_view path, std::string_view bytes) const;
  void Withdraw(std::string_view path) const;
  /// The published file, else the packed one; none outside the network.
  [[nodiscard]] std::optional<std::string> Read(std::string_view path) const;

 private:
  [[nodiscard]] Path PublishedFile(std::string_view path) const;

  Path m_packed;
  Path m_published;
};

}  // namespace qf::server
