#pragma once

#include <string>

#include "base/error.h"

namespace qf::veltrane {

/// What went wrong, as the client sees it.
enum class VeltraneErrorCode {
  NONE = -1,
  /// Handling the answer threw.
  UNKNOWN = 0,
  /// For callers and the chat hub; no HTTP request ends with it.
  CONNECTION_ERROR = 1,
  /// Status 500 or above.
  CRITICAL_ERROR = 2,
  /// Status 400 to 499.
  VALIDATION_ERROR = 3,
  /// No answer came, and the device is offline.
  LOCAL_INTERNET_ERROR = 4,
  /// The answer is unreadable, or none came although the device is online.
  SERIALIZATION_ERROR = 5,
};

/// Why the back end refused. It reaches `VeltraneError::message` as its name, or inside a JSON text as "ErrorCode".
enum class ErrorCode {
  IS_LOCAL_PERCISTENCE_OUTDATED = 1001,  // The back end spells it so.
  PLAYER_NOT_EXISTS = 1002,
  INVALID_LOCAL_DEVICE_CACHE = 1003,
  DUPLICATE_DEVICE = 1004,
  DUPLICATE_SOCIAL_ID = 1005,
  OUTDATED_DEVICE = 1006,
  PLAYER_JOINED_EVENT = 1007,
  PLAYER_NOT_IN_GUILD = 1008,
  PLAYER_HAS_GUILD = 1009,
  CANNOT_REMOVE_THE_LEADER = 1010,
};

/// What every failure callback receives.
struct VeltraneError {
  /// The server's or the transport's text; may be empty.
  std::string message;
  std::string rawBody;
  /// The response that was expected: "Veltrane.Models.LoginPlayer+Response".
  std::string action;
  VeltraneErrorCode code = VeltraneErrorCode::UNKNOWN;
};

/// Thrown to a caller whose argument is missing or out of range. Nothing has been sent.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

/// Thrown to a caller who asks for something that the object's state or rules forbid.
class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

}  // namespace qf::veltrane
