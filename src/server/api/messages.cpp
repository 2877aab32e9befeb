#include "server/api/messages.h"

#include <algorithm>

namespace qf::server {
namespace {

Json::Array AvailableMessages(const Call& call) {
  auto messages = FromJson<Json::Array>(call.content.BackEndSetting("messages"));
  std::erase_if(messages, [&](const Json& message) {
    return ParseIso8601(FromJson<std::string>(message["AvailableDate"])).value_or(kMinDate) > call.now;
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
