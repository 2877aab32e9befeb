#include "vendors/sign_in.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "support/test_app.h"

namespace qf::vendors {
namespace {

class LocalSignInTest : public testing::Test {
 protected:
  std::optional<ISignInService::Account> SignIn(bool silent, LocalSignIn::Answer answer = LocalSignIn::Answer::SignIn) {
    LocalSignIn signIn(test.app, test.folder.path());
    signIn.SetAnswer(answer);
    test.app.routines().Start(test.lifetime, signIn.SignIn(silent));
    test.StepFrames(2);
    return signIn.account();
  }
  [[nodiscard]] Json Stored() const { return Json::Parse(ReadFile(test.folder / LocalSignIn::kFileName).value()); }

  TestApp test;
};

TEST_F(LocalSignInTest, AnAccountComesWithAProofThatOnlyItsOwnFileHolds) {
  EXPECT_EQ(SignIn(/*silent=*/true), std::nullopt);
  const auto made = SignIn(/*silent=*/false).value();
  EXPECT_GE(made.proof.size(), 64);
  EXPECT_EQ(Stored()["key"].AsString(), made.proof);
  EXPECT_EQ(SignIn(/*silent=*/true)->proof, made.proof);

  // Another device's account of the same id, made before accounts had keys, proves nothing of the first.
  TestApp other;
  WriteFile(other.folder / LocalSignIn::kFileName, Json(Json::Object{{"id", made.id}, {"userName", "x"}}).Dump());
  LocalSignIn otherSignIn(other.app, other.folder.path());
  other.app.routines().Start(other.lifetime, otherSignIn.SignIn(/*silent=*/true));
  other.StepFrames(2);
  ASSERT_TRUE(otherSignIn.account());
  EXPECT_EQ(otherSignIn.account()->id, made.id);
  EXPECT_NE(otherSignIn.account()->proof, made.proof);
  EXPECT_EQ(Json::Parse(ReadFile(other.folder / LocalSignIn::kFileName).value())["key"].AsString(),
            otherSignIn.account()->proof);
}

TEST_F(LocalSignInTest, ACancelOrARefusalSignsNobodyInAndKeepsNothing) {
  for (const auto answer : {LocalSignIn::Answer::Cancel, LocalSignIn::Answer::Refuse}) {
    EXPECT_EQ(SignIn(/*silent=*/false, answer), std::nullopt);
    EXPECT_FALSE(ReadFile(test.folder / LocalSignIn::kFileName));
  }
  const auto made = SignIn(/*silent=*/false).value();
  EXPECT_EQ(made.userName, LocalSignIn::kNewUserName);

  // A kept account still signs in quietly after a refused attempt, but not while the service is away.
  EXPECT_EQ(SignIn(/*silent=*/false, LocalSignIn::Answer::Refuse), std::nullopt);
  EXPECT_EQ(SignIn(/*silent=*/true)->id, made.id);
  LocalSignIn away(test.app, test.folder.path());
  away.SetUnavailable(true);
  test.app.routines().Start(test.lifetime, away.SignIn(/*silent=*/true));
  test.StepFrames(2);
  EXPECT_FALSE(away.account());
}

}  // namespace
}  // namespace qf::vendors
