/*
 * Declares the records for roles, permissions and users, and under `api` the requests that list,
 * create, change and delete roles and permissions. A request gives its verb and path through
 * `route()`, lists any parameters in `Describe`, and names what comes back as `Response`. Records
 * for the wire list their fields in `Describe` too, so a member missing there does not travel.
 * `Role` and `User` are the stored forms, and their `ToResponseItem` builds `RoleResponse` and
 * `UserResponse`.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrane/http/route.h"
#include "veltrane/http/wire.h"

namespace qf::veltrane {

// The back end's administration console. No controller offers these: send them with `VeltraneHttp::DoRequest`.

struct RolesEnum {
  // The text cannot be worked out from the constant's name: `QA` is "Q&A" with an ampersand, and
  // `GAME_DESIGNER` is two words with a space. Compare role names with these constants, not with
  // their identifiers.
  static constexpr std::string_view ADMIN = "Admin";
  static constexpr std::string_view MANAGER = "Manager";
  static constexpr std::string_view QA = "Q&A";
  static constexpr std::string_view USER = "User";
  static constexpr std::string_view GAME_DESIGNER = "Game Designer";
};

/// What a `Permission` can be named.
inline constexpr auto kVeltranePermissions = std::to_array<std::string_view>({"MANAGE_REGATTA_DEFINITION",
                                                                              "MANAGE_REGATTA",
                                                                              "MANAGE_REGATTA_GUILDS",
                                                                              "CREATE_EVENTS",
                                                                              "DELETE_UPDATE_EVENTS",
                                                                              "CHANGE_API_MATCH",
                                                                              "RESET_PLAYER_PROGRESS",
                                                                              "DELETE_UPDATE_PLAYER_PERSISTENCE",
                                                                              "CONTROL_TIMED_ATTRIBUTES",
                                                                              "CREATE_ATTRIBUTES",
                                                                              "CREATE_UPDATE_LEADERBOARD_DEFS",
                                                                              "DELETE_LEADERBOARD_DEFS",
                                                                              "SEND_MESSAGES",
                                                                              "CREATE_SNAPSHOT",
                                                                              "DELETE_UPDATE_SCREENSHOT",
                                                                              "REPORT_BAD_NAMES",
                                                                              "CREATE_GUILD",
                                                                              "DELETE_UPDATE_GUILD",
                                                                              "ACCESS_PURCHASES",
                                                                              "ACCESS_OFFERS",
                                                                              "MANAGE_ROLE_PERMISSIONS",
                                                                              "MANAGE_ORTHANE_USERS",
                                                                              "MANAGE_SYSTEM_PREFS",
                                                                              "EXPORT_DATA",
                                                                              "TOGGLE_PLAYER_HACKER",
                                                                              "CONTROL_CONSOLE_PREFERENCES",
                                                                              "DELETE_CONSOLE_PREFERENCES",
                                                                              "CREATE_VESK_MESSAGE"});

// `Describe` passes any name through without comparing it with `kVeltranePermissions`, so a caller
// who needs a listed name must check it first.
struct Permission {
  int id = 0;
  std::string name;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
  }
};

// Joins one role to one permission. A link filled through `Describe` gets its two ids but keeps
// `permission` at id 0 with an empty name, so set `permission` before calling
// `Role::ToResponseItem`, which copies that member and not `permissionId`.
struct RolePermission {
  int roleId = 0;
  int permissionId = 0;

  /// What `permissionId` names. Never on the wire.
  Permission permission;

  void Describe(Fields& f) {
    f("RoleId", roleId);
    f("PermissionId", permissionId);
  }
};

/// A role as the back end reports it.
struct RoleResponse {
  // `Role::ToResponseItem` fills `id` and `name` by position, so keep these two first and in this
  // order.
  int id = 0;
  std::string name;
  std::vector<Permission> permissions;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("Permissions", permissions);
  }
};

/// A role to create or change.
struct RoleDTO {
  // `UpdateRole` has no id in its path, so this field is what tells the back end which role to
  // change.
  int id = 0;
  std::string name;
  // Ids only, where `RoleResponse` holds whole permissions. To edit a role that was read with
  // permissions 3 and 5, start from {3, 5} and add or remove ids.
  std::vector<int> permissionIds;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("PermissionIds", permissionIds);
  }
};

struct Role {
  int id = 0;
  std::string name;

  /// Never on the wire.
  std::vector<RolePermission> rolePermissions;

  // Adds one permission per link, in link order and with duplicates kept. The result is a copy, so
  // later changes to the role do not show in it.
  [[nodiscard]] RoleResponse ToResponseItem() const;
  // Covers the id and name alone; a role's permissions reach the wire through `ToResponseItem`.
  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
  }
};

/// A user as others may see them.
struct UserResponse {
  // Empty when the user's role was not loaded, while `roleId` is still filled: a user with
  // `roleId` 2 and no `role` gives an absent role and the number 2. `User::ToResponseItem` fills
  // this struct by position, and neighbours such as `roleId` and `id` share a type, so reordering
  // members would still compile but mix up the values.
  std::optional<RoleResponse> role;
  int roleId = 0;
  int id = 0;
  std::string email;
  std::string firstName;
  std::string lastName;
  bool deleted = false;
  std::string token;

  void Describe(Fields& f) {
    f("Role", role);
    f("RoleId", roleId);
    f("Id", id);
    f("Email", email);
    f("FirstName", firstName);
    f("LastName", lastName);
    f("Deleted", deleted);
    f("Token", token);
  }
};

/// It has no field list, so its secrets cannot be written anywhere; `ToResponseItem` leaves them out.
struct User {
  int id = 0;
  std::string email;
  std::string firstName;
  std::string lastName;
  std::string password;
  std::vector<std::uint8_t> passwordHash;
  std::vector<std::uint8_t> passwordSalt;
  bool deleted = false;
  std::string token;
  int roleId = 0;
  // Set apart from `roleId`, and nothing here compares the two. Whoever changes one must change
  // the other, since `ToResponseItem` reports both.
  std::optional<Role> role;

  [[nodiscard]] UserResponse ToResponseItem() const;
};

// The field list includes the password, so writing this type's fields anywhere writes the password
// too.
struct AuthDTO {
  std::string email;
  std::string password;

  void Describe(Fields& f) {
    f("Email", email);
    f("Password", password);
  }
};

namespace api {

struct GetAllRoles {
  [[nodiscard]] Route route() const { return {Verb::Get, "roles"}; }

  struct Response {
    std::vector<RoleResponse> roles;
    void Describe(Fields& f) { f("Roles", roles); }
  };
};

// The id goes into the path and is also listed as a field, both from the same member: `roleId` 7
// gives "roles/7" and `RoleId` 7.
struct GetRole {
  int roleId = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "roles/{0}", roleId}; }
  void Describe(Fields& f) { f("RoleId", roleId); }

  struct Response {
    // Absent means the answer held no role, which is different from a role whose permission list
    // is empty.
    std::optional<RoleResponse> role;
    void Describe(Fields& f) { f("Role", role); }
  };
};

// Shares its answer type with `GetRole`, so a change to that `Response` changes this request as
// well.
struct CreateRole {
  RoleDTO role;

  [[nodiscard]] Route route() const { return {Verb::Post, "roles"}; }
  void Describe(Fields& f) { f("Role", role); }
  using Response = GetRole::Response;
};

// Uses the same path as `CreateRole`; only the verb separates the two.
struct UpdateRole {
  RoleDTO role;

  [[nodiscard]] Route route() const { return {Verb::Put, "roles"}; }
  void Describe(Fields& f) { f("Role", role); }

  struct Response {
    // The answer brings back an id as text and not the changed role; send `GetRole` to see the
    // role itself.
    std::string roleId;
    void Describe(Fields& f) { f("RoleId", roleId); }
  };
};

// Set `roleId` before sending: left at its default, the path becomes "roles/0".
struct DeleteRole {
  int roleId = 0;

  [[nodiscard]] Route route() const { return {Verb::Delete, "roles/{0}", roleId}; }
  void Describe(Fields& f) { f("RoleId", roleId); }
  using Response = NoData;
};

struct GetAllPermissions {
  [[nodiscard]] Route route() const { return {Verb::Get, "permissions"}; }

  struct Response {
    std::vector<Permission> permissions;
    void Describe(Fields& f) { f("Permissions", permissions); }
  };
};

struct CreatePermission {
  Permission permission;

  [[nodiscard]] Route route() const { return {Verb::Post, "permissions"}; }
  void Describe(Fields& f) { f("Permission", permission); }

  struct Response {
    std::optional<Permission> permission;
    void Describe(Fields& f) { f("Permission", permission); }
  };
};

// Takes the permission's id, not its name: `permissionId` 4 gives "permissions/4".
struct DeletePermission {
  int permissionId = 0;

  [[nodiscard]] Route route() const { return {Verb::Delete, "permissions/{0}", permissionId}; }
  void Describe(Fields& f) { f("PermissionId", permissionId); }
  using Response = NoData;
};

}  // namespace api

}  // namespace qf::veltrane
