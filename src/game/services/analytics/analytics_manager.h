#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/ordered_map.h"

namespace qf {
class Preferences;
}

namespace qf::game {

enum class AnalyticsLogLevel { Debug = 1, Info, Warning, Error, Critical };
enum class AnalyticsProgressionStatus { Undefined, Start, Complete, Fail };

struct Parameter {
  /// A value of a kind that no service knows.
  struct Other {
    std::string typeName;
  };

  std::string Name;
  std::variant<std::monostate, std::string, float, double, int, std::int64_t, bool, Other> Value;
};

using Parameters = std::vector<Parameter>;

/// Decides which services get an event. `KelvoxEvent` is the game's own catalogue.
enum class EventKind { BaseEvent, KelvoxEvent, FirebaseEvent, FacebookEvent, DevToDevEvent, DevToDevEventEvent };

/// Turns an event into the calls of one service.
class IAnalyticsAdapter {
 public:
  virtual ~IAnalyticsAdapter() = default;
  virtual void Initialize() = 0;
  virtual void SendEvent(const std::string& name, const Parameters& parameters) = 0;
  virtual void SetUserID(const std::string& userId) = 0;
};

/// Routes named events to the services. A device with the debug tools sends none, unless this is a development build.
class AnalyticsManager {
 public:
  using Adapter = std::shared_ptr<IAnalyticsAdapter>;

  AnalyticsManager(const Preferences& preferences, bool developmentBuild, const std::vector<Adapter>& adapters);

  void AddAdapter(EventKind kind, const Adapter& adapter);

  /// An event without parameters reaches nobody.
  void SendEvent(EventKind kind, const std::string& name, const Parameters& parameters);
  // These go to every route, so a service on several gets them several times.
  void SendStartSession(const Parameters& parameters) { SendSessionEvent("session_begin", parameters); }
  void SendEndSession(const Parameters& parameters) { SendSessionEvent("session_end", parameters); }

  void SetUserId(const std::string& uniqueIdentifier);
  [[nodiscard]] bool IsSilenced() const;

 private:
  void SendSessionEvent(const std::string& name, const Parameters& parameters);

  const Preferences& m_preferences;
  bool m_developmentBuild;
  OrderedMap<EventKind, std::vector<Adapter>> m_adapters;
};

}  // namespace qf::game
