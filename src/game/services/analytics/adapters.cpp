/*
 * Translates one common list of event parameters into the form that each analytics service takes,
 * then passes it on as a named call with JSON arguments. `ValueOf` does the shared conversion from
 * variant to JSON, and each adapter then applies its own rules to nulls, booleans, type names and
 * repeated or reserved names.
 */
#include "game/services/analytics/adapters.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "engine/device/preferences.h"

namespace qf::game {
namespace {

/// An absent value is null, and one of another kind the name of its type.
Json ValueOf(const Parameter& parameter) {
  return std::visit(
      []<class T>(const T& value) -> Json {
        if constexpr (std::same_as<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::same_as<T, Parameter::Other>) {
          return value.typeName;
        } else if constexpr (std::floating_point<T>) {
          // JSON has no notation for infinity or NaN, so such values travel as text.
          return std::isfinite(value) ? Json(static_cast<double>(value)) : Json(ToText(value));
        } else {
          return value;
        }
      },
      parameter.Value);
}

}  // namespace

void FirebaseAnalyticsAdapter::SendEvent(const std::string& name, const Parameters& parameters) {
  Json::Array converted;
  for (const Parameter& parameter : parameters) {
    Json value = ValueOf(parameter);
    // The variant has to be asked as well, because `ValueOf` has already turned an `Other` into an
    // ordinary text.
    if (value.isNull() || std::holds_alternative<Parameter::Other>(parameter.Value)) value = "Invalid value";
    if (value.isBool()) value = value.AsBool() ? 1 : 0;
    // A list of pairs, unlike an object, keeps repeated names and their order.
    converted.emplace_back(Json::Array{parameter.Name, std::move(value)});
  }
  m_service.Call("logEvent", {{"name", name}, {"parameters", std::move(converted)}});
}

void FirebaseAnalyticsAdapter::SetUserID(const std::string& userId) {
  // An empty id leaves the earlier one in place. `Initialize` comes through here too, so an
  // adapter built with an empty id sends none.
  if (userId.empty()) return;
  m_uniqueIdentifier = userId;
  m_service.Call("setUserId", {{"id", userId}});
}

void FacebookAnalyticsAdapter::Initialize() {
  m_service.Call("initialize", {});
  if (!m_network.IsInitialized()) m_network.Init(nullptr);
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& name, const Parameters& parameters) {
  if (!m_network.IsInitialized()) return LogError("[FacebookAnalyticsAdapter].[SendEvent] FB was not initialized.");
  Json valueToSum;
  Json others = Json::Object();
  // The name picks the target of the assignment: "valueToSum" fills the separate argument, where
  // the last one wins, and other names fill an entry in `others`.
  for (const Parameter& parameter : parameters) {
    (parameter.Name == "valueToSum" ? valueToSum : others.Set(parameter.Name, nullptr)) = ValueOf(parameter);
  }
  m_service.Call("logAppEvent", {{"name", name}, {"valueToSum", valueToSum}, {"parameters", std::move(others)}});
}

void DevToDevAnalyticsAdapter::Initialize() {
  m_service.Call("initialize", {{"appId", m_configuration.appId},
                                {"logLevel", m_configuration.logLevel},
                                {"userId", m_configuration.userId},
                                {"applicationVersion", m_configuration.applicationVersion},
                                {"trackingAvailability", 1}});
  LogInfo("<color=orange> Initialized has been finished. </color>");
}

void DevToDevAnalyticsAdapter::SendEvent(const std::string& name, const Parameters& parameters) {
  Json converted = Json::Object();
  for (const Parameter& parameter : parameters) {
    const std::string& key = parameter.Name;
    // The first value of a repeated name wins.
    if (converted.Find(key) || key == "clientVersion" || key == "platform" || key == "sdkVersion") continue;
    const Json value = ValueOf(parameter);
    // Only null and the empty text become "empty"; 0 and false go out as they are.
    converted.Set(key, value.isNull() || value == Json("") ? Json("empty") : value);
  }
  m_service.Call("customEvent", {{"name", name}, {"parameters", std::move(converted)}});
}

void DevToDevAnalyticsAdapter::SetUserID(const std::string& userId) {
  if (userId.empty()) return;
  // Stored on the device only. `Initialize` sends the id from `m_configuration`, which this does
  // not change.
  m_preferences.SetString("DTD_USER_ID", userId);
  m_preferences.Save();
}

}  // namespace qf::game
