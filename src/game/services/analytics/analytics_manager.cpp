/*
 * Keeps a list of adapters for each event kind and passes events on to them. The base route
 * doubles as the register of known adapters: it decides who still needs `Initialize` and who
 * receives the user id. Events stop early on a silenced device, while `SetUserId` goes through
 * regardless.
 */
#include "game/services/analytics/analytics_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/device/preferences.h"

namespace qf::game {

AnalyticsManager::AnalyticsManager(const Preferences& preferences, bool developmentBuild,
                                   const std::vector<Adapter>& adapters)
    : m_preferences(preferences), m_developmentBuild(developmentBuild) {
  m_adapters[EventKind::BaseEvent] = adapters;
  for (const Adapter& adapter : adapters) adapter->Initialize();
}

void AnalyticsManager::AddAdapter(EventKind kind, const Adapter& adapter) {
  // An adapter already on the base route has been initialized, so a further registration only adds
  // the route. A new one is initialized here, before it can receive an event of its kind.
  if (auto& all = m_adapters[EventKind::BaseEvent]; std::ranges::count(all, adapter) == 0) {
    all.emplace_back(adapter)->Initialize();
  }
  m_adapters[kind].push_back(adapter);
}

void AnalyticsManager::SendEvent(EventKind kind, const std::string& name, const Parameters& parameters) {
  const auto* adapters = m_adapters.Find(kind);
  if (IsSilenced() || !adapters || parameters.empty()) return;
  for (const Adapter& adapter : *adapters) adapter->SendEvent(name, parameters);
}

void AnalyticsManager::SendSessionEvent(const std::string& name, const Parameters& parameters) {
  if (IsSilenced()) return;
  for (const auto& route : m_adapters) {
    for (const Adapter& adapter : route.second) adapter->SendEvent(name, parameters);
  }
}

void AnalyticsManager::SetUserId(const std::string& uniqueIdentifier) {
  for (const Adapter& adapter : m_adapters[EventKind::BaseEvent]) adapter->SetUserID(uniqueIdentifier);
  LogInfo("[AnalyticsManager] UserID change to: {0}", uniqueIdentifier);
}

bool AnalyticsManager::IsSilenced() const {
  return !m_developmentBuild && m_preferences.GetInt("HasEnabledDebugger") == 1;
}

}  // namespace qf::game
