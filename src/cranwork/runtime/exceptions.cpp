/*
 * Builds the failures that point at an entity, a goal or a goal's record, and words the goal
 * messages.
 */
#include "cranwork/runtime/exceptions.h"

#include "base/format.h"
#include "base/type_name.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {
namespace {

std::string GoalMessage(const std::type_info& type, std::string_view id, std::string_view message) {
  return Format("[{0}][id: {1}]: {2}", TypeName(type), id, message);
}

}  // namespace

// A weak reference, so that an exception kept for logging does not prolong the entity's life.
EntityException::EntityException(const IEntityController& subject, const std::string& message)
    : CranworkException(message), entity(subject.weak_from_this()) {}

GoalException::GoalException(const IEntityController& goal, const std::string& message)
    : EntityException(goal, GoalMessage(typeid(goal), goal.staticDataId(), message)) {}

// `entity` stays empty here, since a record fails without any goal.
GoalException::GoalException(const IStaticData& data, const std::string& message)
    : EntityException(GoalMessage(typeid(data), data.id(), message)), goalData(data.weak_from_this()) {}

}  // namespace qf::cranwork
