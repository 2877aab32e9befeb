#include "vendors/sign_in.h"

#include "base/json.h"
#include "base/text.h"

namespace qf::vendors {

Routine LocalSignIn::SignIn(bool /*silent*/) {
  co_await NextFrame();
  m_account.reset();
  const Json stored = Json::TryParse(ReadFile(m_file).value_or("")).value_or(Json());
  if (!stored["id"].isString() || IsBlank(stored["id"].AsString())) co_return;
  m_account = Account{stored["id"].AsString(), stored["userName"].isString() ? stored["userName"].AsString() : ""};
}

}  // namespace qf::vendors
