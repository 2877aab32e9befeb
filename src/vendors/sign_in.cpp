#include "vendors/sign_in.h"

#include <random>

#include "base/json.h"
#include "base/random.h"
#include "base/text.h"

namespace qf::vendors {

std::string NewSecretKey() {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::random_device source;
  std::string key;
  for (int word = 0; word < 8; ++word) {
    const std::uint32_t bits = source();
    for (int shift = 28; shift >= 0; shift -= 4) key.push_back(kDigits[(bits >> shift) & 0xf]);
  }
  return key;
}

Routine LocalSignIn::SignIn(bool silent) {
  co_await NextFrame();
  m_account.reset();
  const Json stored = Json::TryParse(ReadFile(m_file).value_or("")).value_or(Json());
  const auto text = [&](std::string_view name) { return stored[name].isString() ? stored[name].AsString() : ""; };
  Account account{text("id"), text("userName"), text("key")};
  if (silent && (IsBlank(account.id) || stored["signedOut"] == Json(true))) co_return;
  if (IsBlank(account.id)) account = {Random().NewGuid(), "Marsh Visitor"};
  const bool hasKey = !IsBlank(account.proof);
  if (!hasKey) account.proof = NewSecretKey();
  if (!silent || !hasKey) Store(account, /*signedOut=*/false);
  m_account = std::move(account);
}

void LocalSignIn::SignOut() {
  if (const auto account = std::exchange(m_account, std::nullopt)) Store(*account, /*signedOut=*/true);
}

void LocalSignIn::Store(const Account& account, bool signedOut) const {
  const Json stored = Json::Object{
      {"id", account.id}, {"userName", account.userName}, {"key", account.proof}, {"signedOut", signedOut}};
  WriteFileAtomically(m_file, stored.Dump(), Flush::No);
}

}  // namespace qf::vendors
