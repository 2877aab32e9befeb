/*
 * Forms the class tree by which a `catch` chooses how much to take: one kind of failure, its
 * family, or every `CranworkException`. Apart from `EntityException` and `GoalException`, which
 * hold weak references to what failed, the classes add only a name and inherit their base's
 * constructors.
 */
#pragma once

#include <memory>
#include <string>

#include "base/error.h"

// Thrown; or, where a test expects a fault by its class, handed to `CranworkLog::LogException`, and the code goes on.
namespace qf::cranwork {

// Declarations are enough for the `weak_ptr` members below; the constructors that use the full
// classes are defined out of line.
class IEntityController;
class IStaticData;

struct CranworkException : Error {
  using Error::Error;
};

/// A failure that may name the entity it is about.
struct EntityException : CranworkException {
  using CranworkException::CranworkException;
  EntityException(const IEntityController& subject, const std::string& message);

  // Empty when only a message was given, and expired once the entity is gone, so a handler must
  // test what `lock()` returns.
  std::weak_ptr<const IEntityController> entity;
};

struct CurrencyException : EntityException {
  using EntityException::EntityException;
};

struct CurrencyNotFoundException : CurrencyException {
  using CurrencyException::CurrencyException;
};

struct DataException : CranworkException {
  using CranworkException::CranworkException;
};

struct DataNotFoundException : DataException {
  using DataException::DataException;
};

// Derives from `CranworkException` directly, so a handler for `DataException` does not catch it.
struct PlotPointDataNotFoundException : CranworkException {
  using CranworkException::CranworkException;
};

struct GeneratorException : EntityException {
  using EntityException::EntityException;
};

struct GeneratorNotFoundException : GeneratorException {
  using GeneratorException::GeneratorException;
};

struct InvalidGeneratorUnitException : GeneratorException {
  using GeneratorException::GeneratorException;
};

// Outside the `GeneratorException` family and without an `entity`, so a handler for that family
// lets it pass.
struct InvalidGeneratorSpeedException : CranworkException {
  using CranworkException::CranworkException;
};

/// With a goal or its record, says "[Class][id: record id]: message".
struct GoalException : EntityException {
  // Leaves the message without a prefix, and both `entity` and `goalData` empty.
  explicit GoalException(const std::string& message) : EntityException(message) {}
  GoalException(const IEntityController& goal, const std::string& message);
  GoalException(const IStaticData& data, const std::string& message);

  // Set only by the constructor that takes a record; the one that takes a goal sets `entity`
  // instead.
  std::weak_ptr<const IStaticData> goalData;
};

struct GoalNotFoundException : GoalException {
  using GoalException::GoalException;
};

struct InvalidGoalDataException : GoalException {
  using GoalException::GoalException;
};

struct MilestoneException : EntityException {
  using EntityException::EntityException;
};

struct MilestoneNotFoundException : MilestoneException {
  using MilestoneException::MilestoneException;
};

struct RewardException : EntityException {
  using EntityException::EntityException;
};

struct RewardNotFoundException : RewardException {
  using RewardException::RewardException;
};

struct InvalidRewardClaimException : RewardException {
  using RewardException::RewardException;
};

struct TagException : CranworkException {
  using CranworkException::CranworkException;
};

struct TagNotFoundException : TagException {
  using TagException::TagException;
};

struct TradeException : EntityException {
  using EntityException::EntityException;
};

struct TradeNotFoundException : TradeException {
  using TradeException::TradeException;
};

// Has no `entity`, unlike the trade and reward families, so the message alone can tell which
// upgrade failed.
struct UpgradeException : CranworkException {
  using CranworkException::CranworkException;
};

struct InvalidUpgradeRequirementException : UpgradeException {
  using UpgradeException::UpgradeException;
};

/// A value that an operation cannot take.
struct ArgumentException : CranworkException {
  using CranworkException::CranworkException;
};

/// Something absent that had to be there.
struct NullReferenceException : CranworkException {
  using CranworkException::CranworkException;
};

}  // namespace qf::cranwork
