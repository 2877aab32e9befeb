#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"

namespace qf {
class Application;
}

namespace qf::vendors {

enum class ReviewErrorCode { NoError = 0, ErrorRequestingFlow = 1, ErrorLaunchingFlow = 2, PlayStoreNotFound = 3 };

/// What a request hands to the launch.
struct ReviewInfo {
  std::string token;
};

/// One asynchronous step of the flow, done on a later frame.
struct ReviewOperation {
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  /// The request's answer, without an error.
  std::optional<ReviewInfo> info;
};

/// The platform's review of the game inside the game. The platform never says whether the player wrote one.
class IReviewFlow {
 public:
  virtual ~IReviewFlow() = default;

  /// The platform can show the flow at all (a recent enough system).
  [[nodiscard]] virtual bool IsAvailable() const = 0;
  [[nodiscard]] virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
  [[nodiscard]] virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

/// A local stand-in: the launch shows a sheet which says that nothing leaves the machine, and whichever way the
/// player closes it, the flow ends without an error, as the platform's does.
///
/// Tests answer in the player's place, and make either step fail with any code:
///
///     flow.FailNext(LocalReviewFlow::Step::Launch, ReviewErrorCode::PlayStoreNotFound);
class LocalReviewFlow final : public IReviewFlow {
 public:
  static constexpr const char* kSheetTemplate = "vendors/review_sheet";

  enum class Answer { Ask, Submit, Dismiss };
  enum class Step { Request, Launch };

  explicit LocalReviewFlow(Application& app) : m_app(app) {}

  [[nodiscard]] bool IsAvailable() const override { return m_available; }
  [[nodiscard]] std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
  [[nodiscard]] std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  void SetAvailable(bool available) { m_available = available; }
  /// From now on; the default asks the player.
  void SetAnswer(Answer answer) { m_answer = answer; }
  void FailNext(Step step, ReviewErrorCode code) { m_failures.emplace_back(step, code); }
  /// Reviews written on the sheet.
  [[nodiscard]] int submitted() const { return m_submitted; }
  [[nodiscard]] bool isSheetShown() const { return m_asking; }

 private:
  [[nodiscard]] std::optional<ReviewErrorCode> TakeFailure(Step step);
  /// Done at the next frame.
  std::shared_ptr<const ReviewOperation> Finish(std::shared_ptr<ReviewOperation> operation);

  Application& m_app;
  bool m_available = true;
  bool m_asking = false;
  int m_submitted = 0;
  int m_requests = 0;
  Answer m_answer = Answer::Ask;
  std::vector<std::pair<Step, ReviewErrorCode>> m_failures;
  std::vector<std::string> m_tokens;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
