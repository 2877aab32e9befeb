#include "vendors/sign_in.h"

#include "base/json.h"
#include "base/random.h"
#include "base/text.h"

namespace qf::vendors {

Routine LocalSignIn::SignIn(bool silent) {
  co_await NextFrame();
  m_account.reset();
  const Json stored = Json::TryParse(ReadFile(m_file).value_or("")).value_or(Json());
  const auto text = [&](std::string_view name) { return stored[name].isString() ? stored[name].AsString() : ""; };
  Account account{text("id"), text("userName")};
  if (silent && (IsBlank(account.id) || stored["signedOut"] == Json(true))) co_return;
  if (IsBlank(account.id)) account = {Random().NewGuid(), "Marsh Visitor"};
  if (!silent) Store(account, /*signedOut=*/false);
  m_account = std::move(account);
}

void LocalSignIn::SignOut() {
  if (const auto account = std::exchange(m_account, std::nullopt)) Store(*account, /*signedOut=*/true);
}

void LocalSignIn::Store(const Account& account, bool signedOut) const {
  const Json stored = Json::Object{{"id", account.id}, {"userName", account.userName}, {"signedOut", signedOut}};
  WriteFileAtomically(m_file, stored.Dump(), Flush::No);
}

}  // namespace qf::vendors
