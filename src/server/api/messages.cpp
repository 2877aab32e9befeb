#include "server/api/messages.h"

#include <algorithm>
#include <optional>

#include "base/numeric.h"
#include "base/text.h"

namespace qf::server {
namespace {

constexpr std::string_view kServerMark = "%server%";

/// "[d.]hh:mm:ss", as the back end writes a `TimeSpan`; none for anything else.
std::optional<Millis> ParseLifetime(std::string_view text) {
  Millis days = 0;
  if (const auto dot = text.find('.'); dot != std::string_view::npos && dot < text.find(':')) {
    const auto parsed = ParseNumber<Millis>(text.substr(0, dot));
    if (!parsed || *parsed < 0 || *parsed > 3'650'000) return std::nullopt;
    days = *parsed;
    text.remove_prefix(dot + 1);
  }
  const auto parts = Split(text, ':');
  if (parts.size() != 3) return std::nullopt;
  const auto hours = ParseNumber<Millis>(parts[0]);
  const auto minutes = ParseNumber<Millis>(parts[1]);
  const auto seconds = ParseNumber<double>(parts[2]);
  if (!hours || !minutes || !seconds || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59 || *seconds < 0 ||
      *seconds >= 60) {
    return std::nullopt;
  }
  return days * kDay + *hours * kHour + *minutes * kMinute + static_cast<Millis>(*seconds * kSecond);
}

// A message is listed from its "AvailableDate" (or always, without one), and, with an "Expiration", until that lifetime
// has passed. One whose dates cannot be read is never listed.
Json::Array AvailableMessages(const Call& call) {
  auto messages = FromJson<Json::Array>(call.content.BackEndSetting("messages"));
  std::erase_if(messages, [&](const Json& message) {
    const Json& date = message["AvailableDate"];
    const auto available = date.isNull()     ? std::optional(kMinDate)
                           : date.isString() ? ParseIso8601(date.AsString())
                                             : std::nullopt;
    if (!available || *available > call.now) return true;
    if (message["Expiration"].isNull()) return false;
    const auto lifetime =
        message["Expiration"].isString() ? ParseLifetime(message["Expiration"].AsString()) : std::nullopt;
    return !lifetime || (*lifetime > 0 && SaturatingAdd(*available, *lifetime) <= call.now);
  });
  return messages;
}

}  // namespace

Json ListMessages(Call& call) {
  const std::string player = call.Authenticate();
  Json::Array messages = AvailableMessages(call);
  std::erase_if(messages, [&](const Json& message) {
    return call.db.First("SELECT 1 FROM collected_messages WHERE player = ? AND message = ?", {player, message["Id"]})
        .has_value();
  });
  // A picture of our own content network is named below "%server%", which stands for wherever this one is heard.
  const std::string host = call.request.header("Host").value_or("127.0.0.1");
  for (Json& message : messages) {
    const Json& image = message["ImageURL"];
    if (image.isString() && image.AsString().starts_with(kServerMark)) {
      message.Set("ImageURL", "http://" + host + image.AsString().substr(kServerMark.size()));
    }
  }
  return Json::Object{{"m_messages", std::move(messages)}};
}

// Collecting twice succeeds: the game grants the gifts on our answer, and may have lost the first.
Json CollectMessages(Call& call) {
  const std::string player = call.Authenticate();
  const Json::Array messages = AvailableMessages(call);
  for (const std::string& id : call.Get<std::vector<std::string>>("m_messagesId")) {
    if (std::ranges::none_of(messages, [&](const Json& message) { return message["Id"] == Json(id); })) {
      throw Refusal("There is no such message", 404);
    }
    call.db.Run("REPLACE INTO collected_messages VALUES (?, ?)", {player, id});
  }
  return Json::Object{};
}

}  // namespace qf::server
