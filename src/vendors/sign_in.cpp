/*
 * Keeps one local account in a JSON file and signs the player in from it. An attempt reads the
 * file, settles the player's answer, fills in a missing key and sets the account last, so one that
 * ends early leaves nobody signed in. Signing out marks the file but keeps the id and key for the
 * next sign-in.
 */
#include "vendors/sign_in.h"

#include <random>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "vendors/stand_in_sheet.h"

namespace qf::vendors {

std::string NewSecretKey() {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::random_device source;
  std::string key;
  for (int word = 0; word < 8; ++word) {
    const std::uint32_t bits = source();
    // The highest four bits go first and zeros are kept, so 0x0000001f adds "0000001f" and the key
    // has 64 digits whatever the bits.
    for (int shift = 28; shift >= 0; shift -= 4) key.push_back(kDigits[(bits >> shift) & 0xf]);
  }
  return key;
}

Routine LocalSignIn::SignIn(bool silent) {
  co_await NextFrame();
  m_account.reset();
  if (m_unavailable) co_return LogInfo("[LocalSignIn] The game service is not available.");
  // A missing or malformed file gives an empty value, from which the three texts below read as
  // blank.
  const Json stored = Json::TryParse(ReadOwnFile(m_file).value_or("")).value_or(Json());
  const auto text = [&](std::string_view name) { return stored[name].isString() ? stored[name].AsString() : ""; };
  Account account{text("id"), text("userName"), text("key")};
  if (silent && (IsBlank(account.id) || stored["signedOut"] == Json(true))) co_return;
  // The whole account is replaced, so a key stored beside a blank id is dropped and a new one is
  // made below.
  if (IsBlank(account.id)) account = {Random().NewGuid(), kNewUserName};
  if (!silent) {
    if (m_answer == Answer::Refuse) co_return LogInfo("[LocalSignIn] The game service refused to sign in.");
    bool accepted = m_answer == Answer::SignIn;
    if (m_answer == Answer::Ask) co_await Ask(account, accepted);
    if (!accepted) co_return LogInfo("[LocalSignIn] The player cancelled the sign-in.");
  }
  const bool hasKey = !IsBlank(account.proof);
  if (!hasKey) account.proof = NewSecretKey();
  // A silent attempt that found a key leaves the file alone. One that is not silent writes, which
  // clears an earlier sign-out.
  if (!silent || !hasKey) Store(account, /*signedOut=*/false);
  m_account = std::move(account);
}

Routine LocalSignIn::Ask(const Account& account, bool& accepted) {
  // The sheet may be answered after this routine's owner has gone.
  const auto answer = std::make_shared<std::optional<bool>>();
  m_asking = true;
  StandInSheet::Open(m_app, kSheetTemplate)
      .Show(Format("Sign in as {0}", account.userName),
            "The game service of this device is a local stand-in: the account is kept in the game's data folder, "
            "and nothing leaves this machine.",
            m_lifetime.Guard([this, answer](bool yes) {
              m_asking = false;
              *answer = yes;
            }));
  co_await Until([answer] { return answer->has_value(); });
  // The reference points into the frame of SignIn, which stays alive while it awaits this routine.
  accepted = answer->value();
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
