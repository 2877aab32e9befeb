#pragma once

#include "cranwork/runtime/saved_data_manager.h"

namespace qf::veltrane {
struct Event;
}

namespace qf::game {

struct ActiveContent;
class OrvikPlayerEventsService;

/// Files the records of each edition of a live event under ids of their own, so that every edition starts afresh and a
/// finished one can be deleted by its prefix.
class QuillfensSavedDataManager final : public cranwork::SavedDataManager {
 public:
  QuillfensSavedDataManager(cranwork::DependencyContainer& container, const ActiveContent& activeContent,
                            const OrvikPlayerEventsService& eventsService)
      : SavedDataManager(container), m_activeContent(activeContent), m_eventsService(eventsService) {}

  [[nodiscard]] static std::string GetEventSavedDataID(const veltrane::Event& event, const std::string& savedId);

 private:
  [[nodiscard]] std::string GetSavedId(const std::string& instanceId,
                                       const cranwork::ISavedDataProvider& data) const override;

  const ActiveContent& m_activeContent;
  const OrvikPlayerEventsService& m_eventsService;
};

}  // namespace qf::game
