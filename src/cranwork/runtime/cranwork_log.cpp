/*
 * Keeps the registered loggers in one list per thread, from which the subscription that
 * RegisterLogger returns takes its logger out again.
 */
#include "cranwork/runtime/cranwork_log.h"

#include <list>

#include "base/error.h"

namespace qf::cranwork {
namespace {

struct Loggers {
  std::list<IPriorityLogger*> registered;
  NullLogger fallback;
};

Loggers& ThreadLoggers() {
  thread_local Loggers loggers;
  return loggers;
}

}  // namespace

void ExceptionLogger::LogException(const std::exception_ptr& exception) { qf::LogException(exception); }

Subscription CranworkLog::RegisterLogger(IPriorityLogger& logger) {
  auto& registered = ThreadLoggers().registered;
  // List iterators survive other insertions and erasures, so subscriptions may end in any order:
  // after A and B, ending A leaves B answering. Each has to end on the thread that registered it,
  // whose list it holds.
  return Subscription([&registered, place = registered.insert(registered.end(), &logger)] { registered.erase(place); });
}

IPriorityLogger& CranworkLog::logger() {
  Loggers& loggers = ThreadLoggers();
  return loggers.registered.empty() ? loggers.fallback : *loggers.registered.back();
}

}  // namespace qf::cranwork
