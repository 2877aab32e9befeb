/*
 * Measures named steps: StartNew notes an instant in m_running, and Stop moves the elapsed time
 * into the statistics that the queries read. Running keys are compared exactly but results
 * whatever their case, so "Load" and "load" can run side by side and share one result.
 */
#include "game/services/benchmark_manager.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/text.h"

namespace qf::game {

void BenchmarkManager::StartNew(const std::string& key) {
  if (m_running.contains(key)) LogError("Starting new benchmark without stop previous one. key: {0}.", key);
  // Starting again overwrites the instant, so the time run so far is not counted.
  m_running[key] = m_clock.RealSeconds();
}

void BenchmarkManager::Stop(const std::string& key) {
  // Taking the entry out means that a second Stop logs an error and adds nothing.
  const auto started = m_running.extract(key);
  if (!started) return LogError("Benchmark with key {0} was not started.", key);
  const std::size_t index = IndexOf(key);
  if (index == m_elements.size()) m_elements.push_back({key});
  // Rounding to microseconds first keeps a tiny floating-point shortfall from costing a
  // millisecond: 0.01299999 s gives 13000 and then 13, while 0.0129 s is cut to 12.
  const Millis microseconds = std::llround((m_clock.RealSeconds() - started.mapped()) * 1e6);
  m_elements[index].Add(microseconds / 1000);
}

Millis BenchmarkManager::ElapsedGroupTime(std::string_view group) const {
  Millis sum = 0;
  for (const auto& element : m_elements) {
    if (element.IsIn(group)) sum += element.lastTime;
  }
  return sum;
}

Millis BenchmarkManager::ElapsedGroupMeanTime(std::string_view group) const {
  BenchmarkElement means;
  for (const auto& element : m_elements) {
    // Each key weighs the same however often it ran: means of 10 and 20 give 15. With no match the
    // result is 0.
    if (element.IsIn(group)) means.Add(element.timeMean());
  }
  return means.timeMean();
}

std::string BenchmarkManager::GetReport() const {
  std::string report;
  for (const auto& e : m_elements) {
    report += Format("{0},{1},{2},{3},{4},{5},{6}\n", e.key, e.lowestTime, e.highestTime, e.lastTime, e.count,
                     e.timeSum, e.timeMean());
  }
  return report;
}

std::size_t BenchmarkManager::IndexOf(std::string_view key) const {
  const auto found = std::ranges::find_if(m_elements, [key](const auto& e) { return EqualsIgnoreCase(e.key, key); });
  return static_cast<std::size_t>(found - m_elements.begin());
}

const BenchmarkManager::BenchmarkElement& BenchmarkManager::ElementOf(std::string_view key) const {
  const std::size_t index = IndexOf(key);
  if (index == m_elements.size()) throw Error(Format("The benchmark '{0}' has not been measured", key));
  return m_elements[index];
}

bool BenchmarkManager::BenchmarkElement::IsIn(std::string_view group) const {
  return Contains(ToLower(key), ToLower(group));
}

void BenchmarkManager::BenchmarkElement::Add(Millis time) {
  lowestTime = std::min(lowestTime, time);
  highestTime = std::max(highestTime, time);
  lastTime = time;
  timeSum += time;
  ++count;
}

}  // namespace qf::game
