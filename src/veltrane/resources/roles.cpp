/*
 * Turns stored roles and users into the shapes sent in answers, flattening each role's permission
 * links and nesting a user's role when it is loaded.
 */
#include "veltrane/resources/roles.h"

namespace qf::veltrane {

RoleResponse Role::ToResponseItem() const {
  RoleResponse response{id, name};
  for (const RolePermission& link : rolePermissions) response.permissions.push_back(link.permission);
  return response;
}

UserResponse User::ToResponseItem() const {
  UserResponse response{std::nullopt, roleId, id, email, firstName, lastName, deleted, token};
  if (role) response.role = role->ToResponseItem();
  return response;
}

}  // namespace qf::veltrane
