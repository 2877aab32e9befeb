/*
 * Answers account sign-in requests from a small JSON file, which is read afresh each time and so
 * carries the account over a restart. Requests first use up a failure planned for their operation,
 * if there is one. Results are queued through Later and reach the callers from Update, not from
 * inside the request, so nothing is answered unless Update is called.
 */
#include "vendors/credential_sign_in.h"

#include <algorithm>

#include "base/json.h"
#include "base/random.h"
#include "base/text.h"
#include "vendors/stand_in_sheet.h"

namespace qf::vendors {
namespace {

CredentialError ErrorOf(AuthorizationErrorCode code) {
  switch (code) {
    case AuthorizationErrorCode::Canceled: return {code, "The user canceled the authorization attempt"};
    case AuthorizationErrorCode::InvalidResponse:
      return {code, "The authorization request received an invalid response"};
    case AuthorizationErrorCode::NotHandled: return {code, "The authorization request was not handled"};
    case AuthorizationErrorCode::Failed: return {code, "The authorization attempt failed"};
    // Leaves the switch for the shared text below, which also serves a value outside the
    // enumeration.
    case AuthorizationErrorCode::Unknown: break;
  }
  return {AuthorizationErrorCode::Unknown, "The authorization attempt failed for an unknown reason"};
}

}  // namespace

void LocalCredentialSignIn::FailNext(Operation operation, AuthorizationErrorCode code) {
  m_failures.emplace_back(operation, code);
}

// Uses up the oldest failure planned for this operation and leaves the others. If Login and then
// QuickLogin were planned, a quick login takes the second entry and the first still waits for a
// login.
std::optional<CredentialError> LocalCredentialSignIn::TakeFailure(Operation operation) {
  const auto found = std::ranges::find(m_failures, operation, &decltype(m_failures)::value_type::first);
  if (found == m_failures.end()) return std::nullopt;
  const AuthorizationErrorCode code = found->second;
  m_failures.erase(found);
  return ErrorOf(code);
}

LocalCredentialSignIn::Stored LocalCredentialSignIn::Read() const {
  // A missing file or malformed JSON becomes an empty value here, so the result keeps its
  // defaults: no id, and NotFound.
  const Json stored = Json::TryParse(ReadOwnFile(m_file).value_or("")).value_or(Json());
  Stored result;
  if (stored["userId"].isString()) result.userId = stored["userId"].AsString();
  if (stored["state"].isNumber()) {
    const auto state = stored["state"].AsInteger();
    // Only 0 to 3 name a state. A stored 4 or -1 is passed over, and the state stays NotFound.
    if (state >= 0 && state <= static_cast<int>(CredentialState::Transferred))
      result.state = static_cast<CredentialState>(state);
  }
  // A state means nothing without an account, so a blank id overrides whatever state was stored.
  if (IsBlank(result.userId)) result.state = CredentialState::NotFound;
  return result;
}

void LocalCredentialSignIn::Write(const Stored& stored) const {
  const Json json = Json::Object{{"userId", stored.userId}, {"state", static_cast<int>(stored.state)}};
  WriteFileAtomically(m_file, json.Dump(), Flush::No);
}

std::optional<std::string> LocalCredentialSignIn::userId() const {
  const Stored stored = Read();
  return stored.state == CredentialState::NotFound ? std::nullopt : std::optional(stored.userId);
}

void LocalCredentialSignIn::SetState(CredentialState state) {
  Stored stored = Read();
  // An id is made up when none is kept, because Read would otherwise turn the new state back into
  // NotFound.
  if (IsBlank(stored.userId)) stored.userId = Random().NewGuid();
  stored.state = state;
  Write(stored);
  if (state == CredentialState::Revoked) {
    Later([this] {
      // The callback is looked up at delivery, so one replaced or cleared before the update is
      // honoured. The copy lets it replace itself while it runs.
      if (auto onRevoked = m_onRevoked) onRevoked("The player stopped using the account with this game.");
    });
  }
}

void LocalCredentialSignIn::Authorize(const OnCredential& onSuccess) {
  Stored stored = Read();
  // Only an account that is still authorised keeps its id; after a revocation, for example, the
  // player signs in under a new one.
  if (IsBlank(stored.userId) || stored.state != CredentialState::Authorized) stored = {Random().NewGuid(), {}};
  stored.state = CredentialState::Authorized;
  // Stored before the answer is queued, so the account can already be read back when onSuccess
  // runs.
  Write(stored);
  Later([onSuccess, credential = Credential{stored.userId, Credential::Kind::Account}] { onSuccess(credential); });
}

void LocalCredentialSignIn::QuickLogin(OnCredential onSuccess, OnError onError) {
  if (const auto failure = TakeFailure(Operation::QuickLogin))
    return Later([onError, error = *failure] { onError(error); });
  const Stored stored = Read();
  if (stored.state != CredentialState::Authorized) {
    return Later([onError] { onError({AuthorizationErrorCode::Unknown, "No credential is kept on this device"}); });
  }
  // The password setting changes only the kind; the user id is the same either way.
  const Credential credential{stored.userId, m_password ? Credential::Kind::Password : Credential::Kind::Account};
  Later([onSuccess, credential] { onSuccess(credential); });
}

void LocalCredentialSignIn::LoginWithAccount(OnCredential onSuccess, OnError onError) {
  if (const auto failure = TakeFailure(Operation::Login)) return Later([onError, error = *failure] { onError(error); });
  // Shared by the preset answers and the sheet, so both take the same path. A refusal is reported
  // as Canceled.
  const auto answer = [this, onSuccess, onError](bool accepted) {
    m_asking = false;
    if (accepted) return Authorize(onSuccess);
    Later([onError] { onError(ErrorOf(AuthorizationErrorCode::Canceled)); });
  };
  if (m_answer != Answer::Ask) return answer(m_answer == Answer::Accept);
  m_asking = true;
  // The answer uses this object, so it is handed to the sheet under the guard of m_lifetime.
  StandInSheet::Open(m_app, kSheetTemplate)
      .Show("Sign in with your account",
            "The account sign-in of this device is a local stand-in: the account is kept in the game's data folder, "
            "and nothing leaves this machine. Neither your name nor your address is shared.",
            m_lifetime.Guard(answer));
}

void LocalCredentialSignIn::GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                                               OnError onError) {
  if (const auto failure = TakeFailure(Operation::CredentialState))
    return Later([onError, error = *failure] { onError(error); });
  const Stored stored = Read();
  // Another account's id gets NotFound, even while the stored account is authorised.
  const CredentialState state = stored.userId == userId ? stored.state : CredentialState::NotFound;
  Later([onState, state] { onState(state); });
}

void LocalCredentialSignIn::Update() {
  // An answer may ask again, and so add to the list.
  for (const auto& answer : std::exchange(m_answers, {})) answer();
}

}  // namespace qf::vendors
