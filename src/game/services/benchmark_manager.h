#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/time.h"

namespace qf::game {

/// Named stopwatches with running statistics, for the loading steps. Results are found whatever the key's case, and
/// a group is every key that contains the text.
class BenchmarkManager {
 public:
  explicit BenchmarkManager(const Clock& clock) : m_clock(clock) {}

  void StartNew(const std::string& key);
  void Stop(const std::string& key);

  // These two throw for a key that was never measured.
  [[nodiscard]] Millis ElapsedTime(std::string_view key) const { return ElementOf(key).lastTime; }
  [[nodiscard]] Millis ElapsedMeanTime(std::string_view key) const { return ElementOf(key).timeMean(); }

  /// The sum of the last times.
  [[nodiscard]] Millis ElapsedGroupTime(std::string_view group) const;
  /// The mean of the means.
  [[nodiscard]] Millis ElapsedGroupMeanTime(std::string_view group) const;

  /// A line for each key: "key,lowest,highest,last,count,sum,mean".
  [[nodiscard]] std::string GetReport() const;

 private:
  struct BenchmarkElement {
    std::string key;
    Millis lowestTime = std::numeric_limits<Millis>::max();
    Millis highestTime = 0;
    Millis lastTime = 0;
    Millis timeSum = 0;
    int count = 0;

    [[nodiscard]] Millis timeMean() const { return count > 0 ? timeSum / count : 0; }
    [[nodiscard]] bool IsIn(std::string_view group) const;
    void Add(Millis time);
  };

  /// The number of elements when there is none.
  [[nodiscard]] std::size_t IndexOf(std::string_view key) const;
  [[nodiscard]] const BenchmarkElement& ElementOf(std::string_view key) const;

  const Clock& m_clock;
  std::vector<BenchmarkElement> m_elements;
  /// When each was started, in real seconds.
  std::map<std::string, double> m_running;
};

}  // namespace qf::game
