/*
 * Plays the review flow in two steps, each returning a shared operation that the caller polls
 * until `done`. A request issues a token, and a launch must present it. Errors are set on the
 * operation at once, but `done` follows on the next frame, or when the sheet closes.
 */
#include "vendors/review_flow.h"

#include <algorithm>

#include "base/format.h"
#include "engine/application.h"
#include "engine/scene/routine.h"
#include "vendors/stand_in_sheet.h"

namespace qf::vendors {

// Takes the oldest failure queued for this step and removes it, so each one spoils a single call.
std::optional<ReviewErrorCode> LocalReviewFlow::TakeFailure(Step step) {
  const auto found = std::ranges::find(m_failures, step, &decltype(m_failures)::value_type::first);
  if (found == m_failures.end()) return std::nullopt;
  const ReviewErrorCode code = found->second;
  m_failures.erase(found);
  return code;
}

std::shared_ptr<const ReviewOperation> LocalReviewFlow::Finish(std::shared_ptr<ReviewOperation> operation) {
  m_app.routines().Start(m_lifetime, After(NextFrame(), [operation] { operation->done = true; }));
  return operation;
}

std::shared_ptr<const ReviewOperation> LocalReviewFlow::RequestReviewFlow() {
  auto operation = std::make_shared<ReviewOperation>();
  if (const auto failure = TakeFailure(Step::Request)) {
    operation->error = *failure;
  } else {
    // Counts successful requests only: the first token is `review-1`, and a failed request uses no
    // number.
    operation->info = ReviewInfo{Format("review-{0}", ++m_requests)};
    m_tokens.push_back(operation->info->token);
  }
  return Finish(std::move(operation));
}

std::shared_ptr<const ReviewOperation> LocalReviewFlow::LaunchReviewFlow(const ReviewInfo& info) {
  auto operation = std::make_shared<ReviewOperation>();
  const auto token = std::ranges::find(m_tokens, info.token);
  // Taken even when the token is unknown, and its code then wins over `ErrorLaunchingFlow`. A
  // launch that fails here leaves a known token in the list, so the same info can be launched
  // again.
  const auto failure = TakeFailure(Step::Launch);
  if (failure || token == m_tokens.end()) {
    operation->error = failure.value_or(ReviewErrorCode::ErrorLaunchingFlow);
    return Finish(std::move(operation));
  }
  // Each request's answer serves one launch.
  m_tokens.erase(token);
  const auto close = [this, operation](bool submitted) {
    m_asking = false;
    if (submitted) ++m_submitted;
    operation->done = true;
  };
  // The answer is copied now, so a `SetAnswer` before the next frame does not change this launch.
  if (m_answer != Answer::Ask) {
    m_app.routines().Start(m_lifetime,
                           After(NextFrame(), [close, submit = m_answer == Answer::Submit] { close(submit); }));
    return operation;
  }
  m_asking = true;
  StandInSheet::Open(m_app, kSheetTemplate)
      .Show("Enjoying Quillfens?",
            "The review of this device's store is a local stand-in: what you write here is not kept, and nothing "
            "leaves this machine.",
            m_lifetime.Guard(close));
  return operation;
}

}  // namespace qf::vendors
