/*
 * Throws the error for an empty handle, naming the type.
 */
#include "engine/scene/handle.h"

#include "base/type_name.h"

namespace qf {

void ThrowEmptyHandle(const std::type_info& type) { throw Error("This " + TypeName(type) + " is not set, or is gone"); }

}  // namespace qf
