#pragma once

#include <string>
#include <vector>

namespace qf::game {

/// Where a damaged or missing record of the local save is restored from. Both answer the newest copy first, and none
/// for a record that is being deleted.
class IRecordCopies {
 public:
  virtual ~IRecordCopies() = default;

  /// The copies beside the local save: the change that the back end has not confirmed, then the cloud's.
  [[nodiscard]] virtual std::vector<std::string> CopiesOf(const std::string& savedId) const = 0;
  /// Its copies in the saves kept aside: a last resort, since one of them may be a save that the player chose against.
  [[nodiscard]] virtual std::vector<std::string> KeptCopiesOf(const std::string& savedId) const = 0;
};

}  // namespace qf::game
