#pragma once

#include <string>

#include "cranwork/runtime/event.h"
#include "cranwork/runtime/saved_data.h"

// The player events that change the user record.
namespace qf::cranwork {

struct UserPlayerEvent : IPlayerStateEvent {
  explicit UserPlayerEvent(UserSavedData& user) : userSavedData(user) {}

  UserSavedData& userSavedData;
};

/// Sent once, at the very first start.
struct NewUserPlayerEvent final : UserPlayerEvent {
  using UserPlayerEvent::UserPlayerEvent;
  EventTypes dispatchAs() const override { return kDispatchAs<NewUserPlayerEvent>; }

 private:
  void Apply() override { userSavedData.SetIsNew(false); }
};

struct SetContentPlayerEvent final : UserPlayerEvent {
  std::string contentId;

  using UserPlayerEvent::UserPlayerEvent;
  void Initialize(std::string id) { contentId = std::move(id); }
  EventTypes dispatchAs() const override { return kDispatchAs<SetContentPlayerEvent>; }
  void OnReturnToPool() override { contentId.clear(); }

 private:
  void Apply() override { userSavedData.SetContentId(contentId); }
};

/// The services let go of the running content when they receive this, the saved-data manager's write pass first.
struct ClearContentPlayerEvent final : UserPlayerEvent {
  std::string unloadedContentId;

  using UserPlayerEvent::UserPlayerEvent;
  EventTypes dispatchAs() const override { return kDispatchAs<ClearContentPlayerEvent>; }

 private:
  void Apply() override {
    unloadedContentId = userSavedData.contentId();
    userSavedData.SetContentId({});
  }
};

}  // namespace qf::cranwork
