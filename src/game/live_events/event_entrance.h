#pragma once

#include <functional>

#include "engine/inject/injected.h"
#include "veltrane/resources/events.h"

namespace qf::veltrane {
struct VeltraneError;
class VeltraneSDK;
}  // namespace qf::veltrane

namespace qf::game {

struct ActiveContent;
class AnalyticsExtensions;
class AssetBundleManager;
class AssetManager;
class LeaderboardManager;
class LoadingScreen;
class OrvikPlayerEventsService;
class ScreenManager;

/// Joins the player to an edition and takes them into its content, or back to the main game. Each way goes through
/// "CranworkInit" behind the loading screen in its event look, or through the whole loading while bundles are missing.
/// Made with each "Game" scene, so a join under way ends with the scene.
class EventEntrance final : public Injectable {
 public:
  /// Called with the error once the player has read the dialog about it.
  using ErrorHandler = std::function<void(const veltrane::VeltraneError&)>;

  explicit EventEntrance(Container& container) : Injectable(container) {}

  /// Joins on the back end unless the edition is the device's own or is joined already, records it as joined, and
  /// enters. Nothing happens inside that event's content or while another join is under way.
  void JoinAndEnter(const veltrane::Event& event, ErrorHandler onError = {});
  /// To the main game; nothing when it is already the content to load.
  void Leave();

  /// From the start of a join until the scene changes, or the join fails.
  [[nodiscard]] bool isEnteringEvent() const { return m_enteringEvent; }

  /// One of the back end's answers to a player who has joined that edition before.
  [[nodiscard]] static bool SaysAlreadyJoined(std::string_view message);

 private:
  void OnJoined(const veltrane::Event& event, const std::vector<std::string>& keys);
  void Enter(const veltrane::Event& event, const std::string& leaderboardKey);
  void FailJoin(const veltrane::VeltraneError& error, const ErrorHandler& onError);
  void LoadContent(std::string contentId);

  Injected<ActiveContent> m_activeContent{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<AssetBundleManager> m_bundles{this};
  Injected<AssetManager> m_assets{this};
  Injected<LeaderboardManager> m_leaderboards{this};
  Injected<LoadingScreen> m_loadingScreen{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};
  Injected<ScreenManager> m_screens{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  bool m_enteringEvent = false;
  Lifetime m_lifetime;
};

/// Opens the event screen of an edition, which shows the event in its state and offers to join, enter or collect.
/// Bound by the event screens in "Game"; without it a balloon enters a running event at once and cannot collect.
class IEventScreens {
 public:
  virtual void ShowEventScreen(const veltrane::Event& event, EventEntrance::ErrorHandler onError) = 0;

 protected:
  ~IEventScreens() = default;
};

}  // namespace qf::game
