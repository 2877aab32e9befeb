#pragma once

#include <functional>
#include <vector>

#include "base/files.h"
#include "base/lifetime.h"

namespace qf {
class Application;
}

namespace qf::vendors {

/// What the player told the phone when it asked whether the game may follow them across other apps for adverts.
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// The phone's own question whether the game may track the player for adverts. It is asked once per device: later
/// requests answer with the kept answer and show nothing.
class ITrackingAuthorization {
 public:
  virtual ~ITrackingAuthorization() = default;

  [[nodiscard]] virtual TrackingAuthorization status() const = 0;
  /// Answers on a later frame, on the main thread.
  virtual void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> onAnswer) = 0;
};

/// Stands in for the phone's question with a sheet which says that nothing leaves the machine. The answer is kept in
/// the data folder, as the phone keeps it; a file that cannot be read asks again. Requests made while the sheet is up
/// all hear its one answer.
///
/// Tests answer in the player's place:
///
///     tracking.SetAnswer(LocalTrackingAuthorization::Answer::Allow);
class LocalTrackingAuthorization final : public ITrackingAuthorization {
 public:
  static constexpr const char* kFileName = "tracking.json";
  static constexpr const char* kSheetTemplate = "vendors/tracking_sheet";

  enum class Answer { Ask, Allow, Deny };

  LocalTrackingAuthorization(Application& app, const Path& dataFolder);

  [[nodiscard]] TrackingAuthorization status() const override { return m_status; }
  void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> onAnswer) override;

  /// From now on; the default asks the player.
  void SetAnswer(Answer answer) { m_answer = answer; }
  [[nodiscard]] bool isSheetShown() const { return m_asking; }

 private:
  void Answered(bool allowed);
  void Store() const;

  Application& m_app;
  Path m_file;
  TrackingAuthorization m_status = TrackingAuthorization::NotDetermined;
  Answer m_answer = Answer::Ask;
  bool m_asking = false;
  std::vector<std::function<void(TrackingAuthorization)>> m_waiting;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
