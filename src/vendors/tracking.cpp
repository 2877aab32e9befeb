/*
 * Answers whether tracking is allowed from a file read once at construction, and asks only while
 * no answer is known. Requests made before the answer queue up behind a single question, and
 * Answered settles the status, saves it and then calls them all. A known answer skips the queue
 * but still arrives a frame later.
 */
#include "vendors/tracking.h"

#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/scene/routine.h"
#include "vendors/stand_in_sheet.h"

namespace qf::vendors {

LocalTrackingAuthorization::LocalTrackingAuthorization(Application& app, const Path& dataFolder)
    : m_app(app), m_file(dataFolder / kFileName) {
  std::optional<Json> stored;
  try {
    // A missing file, malformed text or an "allowed" that is not a boolean leaves the status
    // undetermined, so the question is asked again.
    stored = Json::TryParse(ReadFile(m_file, Links::Refuse).value_or(""));
  } catch (const FileError& error) {
    LogWarning("[LocalTrackingAuthorization] The kept answer cannot be read, and will be asked again: {0}",
               error.what());
  }
  if (stored && stored->isObject() && (*stored)["allowed"].isBool()) {
    m_status = (*stored)["allowed"].AsBool() ? TrackingAuthorization::Authorized : TrackingAuthorization::Denied;
  }
}

void LocalTrackingAuthorization::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> onAnswer) {
  // Replaced by one that does nothing, because calling an empty std::function throws.
  if (!onAnswer) onAnswer = [](TrackingAuthorization) {};
  if (m_status != TrackingAuthorization::NotDetermined) {
    m_app.routines().Start(
        m_lifetime, After(NextFrame(), [onAnswer = std::move(onAnswer), status = m_status] { onAnswer(status); }));
    return;
  }
  // Queued before the check below, so a request made while the question is open still gets its
  // answer.
  m_waiting.push_back(std::move(onAnswer));
  if (m_asking) return;
  m_asking = true;
  if (m_answer != Answer::Ask) {
    // The preset is copied now, so changing it before the next frame does not alter this answer.
    m_app.routines().Start(m_lifetime,
                           After(NextFrame(), [this, allow = m_answer == Answer::Allow] { Answered(allow); }));
    return;
  }
  StandInSheet::Open(m_app, kSheetTemplate)
      .Show("Let Quillfens follow what you do in other apps and on websites?",
            "This is a local stand-in for the phone's question, which it asks once. The answer is kept in the game's "
            "data folder, and nothing leaves this machine. There are as many adverts either way.",
            m_lifetime.Guard([this](bool allowed) { Answered(allowed); }));
}

void LocalTrackingAuthorization::Answered(bool allowed) {
  m_asking = false;
  // Set before the callbacks run, so one that asks again takes the path for a known answer and
  // opens no second sheet.
  m_status = allowed ? TrackingAuthorization::Authorized : TrackingAuthorization::Denied;
  try {
    Store();
  } catch (const FileError& error) {
    // As on the phone, the answer holds for this run; the next one asks again.
    LogWarning("[LocalTrackingAuthorization] The answer cannot be kept: {0}", error.what());
  }
  // Moved out first: an answer may ask again.
  for (const auto& onAnswer : std::exchange(m_waiting, {})) onAnswer(m_status);
}

void LocalTrackingAuthorization::Store() const {
  const Json stored = Json::Object{{"allowed", m_status == TrackingAuthorization::Authorized}};
  WriteFileAtomically(m_file, stored.Dump(), Flush::No);
}

}  // namespace qf::vendors
