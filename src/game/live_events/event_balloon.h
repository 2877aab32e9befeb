#pragma once

#include <functional>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "game/live_events/event_entrance.h"
#include "game/services/live_events_service.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::game {

struct ActiveContent;
class AssetBundleManager;
class AssetService;
class CardView;
struct EventCurrencyRewardData;
class CurrencyService;
class I18N;
class IEventScreens;
class ScreenManager;
class ServerClock;

/// The town's balloon for one live event: a countdown to its start, its grand prize and the time left while it runs,
/// and a call to collect once it is over. Inside an event one balloon leads back to the main game. Pooled by
/// `ContentEventManager`, which refreshes it every frame.
class EventBalloonData final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Shows the event as its state is now.
  void SetupData(const veltrane::Event& event);
  /// The prize as a card, or else the icon; without either the title stands alone, in the middle.
  void InnerSetup(const veltrane::Event& event, std::string titleKey, const EventCurrencyRewardData* reward,
                  SpriteRef icon, std::function<void()> onClick, std::optional<Millis> countdownTo);
  void RefreshData();

  [[nodiscard]] const std::optional<veltrane::Event>& event() const { return m_event; }
  /// -1 without an event.
  [[nodiscard]] int eventId() const { return m_event ? m_event->id : -1; }
  [[nodiscard]] EventState eventState() const { return m_eventState; }
  [[nodiscard]] Button& button() const;

  /// The balloon inside an event.
  void SetupBackToMainGame(const veltrane::Event& event);

 private:
  void OnCreated() override;
  void ChangeScene();
  void Collect();
  void AskToLeave();
  void ShowEventScreen();
  [[nodiscard]] EventEntrance::ErrorHandler RequestErrorHandler();
  void OnRequestError(const std::string& message);
  /// The last milestone's prize when it is an amount of a currency.
  [[nodiscard]] std::shared_ptr<const EventCurrencyRewardData> GrandPrize(const veltrane::Event& event) const;
  /// The event's own glow, or the main game's.
  [[nodiscard]] SpriteRef GlowIcon(const veltrane::Event& event) const;
  /// True when the prize's currency is known.
  bool ShowCard(const EventCurrencyRewardData* reward);
  [[nodiscard]] std::string Title(const std::string& timeText) const;
  /// The event's own bubble, `…_{event content}` beside the template's, where there is one.
  [[nodiscard]] SpriteRef BubbleOf(const veltrane::Event& event) const;

  Handle<Button> m_button;
  Handle<Text> m_title;
  Handle<Text> m_timeLabel;
  Handle<Image> m_icon;
  Handle<Node> m_iconBackground;
  Handle<Image> m_bubble;
  Handle<Node> m_cardContainer;
  Handle<Node> m_cardSlot;
  Handle<Text> m_amountText;
  Handle<CardView> m_card;
  std::string m_eventWaitKey = "button.await_event";
  std::string m_enterEventKey = "word.event";
  std::string m_eventCollectKey = "event_hud.collect_rewards";

  std::optional<veltrane::Event> m_event;
  EventState m_eventState = EventState::None;
  std::string m_titleKey;
  std::function<void()> m_onClick;
  bool m_hasIcon = false;
  SpriteRef m_plainBubble;
  std::optional<Millis> m_countdownTo;

  Injected<ActiveContent> m_activeContent{this};
  Injected<AssetBundleManager> m_bundles{this};
  Injected<AssetService> m_assetService{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<EventEntrance> m_entrance{this};
  Injected<I18N> m_i18n{this};
  Injected<ScreenManager> m_screens{this};
  Injected<ServerClock> m_serverClock{this};
};

}  // namespace qf::game
