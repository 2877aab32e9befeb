/*
 * Polls a three-second countdown every 0.6 s for two rounds: only the sixth poll answers true, and
 * the Reset in the loop's header rearms it.
 */
#include "game/services/validation_data.h"

#include <gtest/gtest.h>

namespace qf::game {
namespace {

TEST(ValidationData, CountsWholeSecondsAndAnswersOnceUntilReset) {
  SteppedClock clock;
  ValidationData countdown(clock, 3);
  for (int round = 0; round < 2; ++round, countdown.Reset()) {
    for (int poll = 1; poll <= 20; ++poll) {
      clock.Advance(0.6);
      EXPECT_EQ(countdown.CanValidate(), poll == 6) << poll;
    }
  }
}

}  // namespace
}  // namespace qf::game
