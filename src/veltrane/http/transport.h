#pragma once

#include "engine/net/http_client.h"

namespace qf::veltrane {

/// Sends a request and, only if no answer comes, once more on a new connection. Any status is an answer.
/// `onDone` sees the last attempt. Ending `owner` aborts the request, and no second attempt follows.
void SendWithFallback(HttpClient& client, HttpRequest request, const Lifetime& owner, HttpClient::OnDone onDone);

/// Why a finished attempt has no answer.
[[nodiscard]] std::string ErrorMessage(const HttpCall& attempt);

}  // namespace qf::veltrane
