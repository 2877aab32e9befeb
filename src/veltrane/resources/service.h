#pragma once

#include "veltrane/resources/controller.h"

namespace qf::veltrane {

/// What the back end tells one build of the game to do.
struct ApiMatch {
  int buildNumber = 0;
  std::string platform;
  /// Of the API; sent back in every request's header.
  int version = 0;
  bool staticRoute = false;
  /// The bucket that game data, texts and story come from.
  std::string contentEnvironment;
  bool isStaging = false;
  bool updateRequired = false;
  bool debuggerBuild = false;
  std::string description;

  void Describe(Fields& f) {
    f("BuildNumber", buildNumber);
    f("Platform", platform);
    f("Version", version);
    f("StaticRoute", staticRoute);
    f("ContentEnvironment", contentEnvironment);
    f("IsStaging", isStaging);
    f("UpdateRequired", updateRequired);
    f("DebuggerBuild", debuggerBuild);
    f("Description", description);
  }
};

namespace api {

struct GetMatch {
  int buildNumber = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "apimatch/{0}", buildNumber}; }

  struct Response {
    std::optional<ApiMatch> apiMatch;
    void Describe(Fields& f) { f("m_apiMatch", apiMatch); }
  };
};

struct GetTime {
  [[nodiscard]] Route route() const { return {Verb::Get, "time"}; }

  struct Response {
    DateTime time;
    void Describe(Fields& f) { f("m_time", time); }
  };
};

struct HealthCheck {
  [[nodiscard]] Route route() const { return {Verb::Get, "health"}; }
  using Response = NoData;
};

}  // namespace api

class ApiMatchController : public Controller {
 public:
  using Controller::Controller;

  /// Keeps the answer's match as `apiVersion`, even an absent one.
  CallFor<api::GetMatch> GetMatchByBuildNumber(const Lifetime& owner, int buildNumber) {
    return m_http.DoRequest(owner, api::GetMatch{buildNumber},
                            [this](const auto& response) { apiVersion = response.apiMatch; });
  }

  /// The last match received. While there is none, requests ask for the "latest" API.
  std::optional<ApiMatch> apiVersion;
};

class TimeController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetTime> GetTime(const Lifetime& owner) { return m_http.DoRequest(owner, api::GetTime{}); }
};

class HealthCheckController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::HealthCheck> HealthCheck(const Lifetime& owner) { return m_http.DoRequest(owner, api::HealthCheck{}); }
};

}  // namespace qf::veltrane
