#pragma once

#include <optional>
#include <span>

#include "cranwork/runtime/value_records.h"
#include "engine/inject/injected.h"
#include "game/services/analytics/analytics_manager.h"

namespace qf::cranwork {
class Content;
class GeneratorEntity;
class Goal;
class Reward;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::vendors {
class IAnalyticsService;
}

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

struct ActiveContent;
class ServerClock;

/// For a goal whose record the catalogue does not know, and that has a "goalParameter" to report.
class IGoalDataWithParameter {
 public:
  [[nodiscard]] virtual std::string goalParameter() const = 0;

 protected:
  ~IGoalDataWithParameter() = default;
};

struct ReportedPurchase {
  struct Item {
    std::string id;
    int amount = 0;
  };

  std::string productId;
  std::string storeSpecificId;
  std::string orderId;
  float localizedPrice = 0;
  std::string isoCurrencyCode;
  std::optional<Item> reward;
};

struct ReportedPiggyBank {
  std::string id;
  int level = 0;
  double currentAmount = 0;
  double levelAmount = 0;
  double addedAmount = 0;
  std::string productId;
  std::string rewardId;
  std::int64_t timeElapsedInMinutes = 0;
};

struct ReportedFlow {
  /// The event's name begins with it: "softCurrency". Empty sends nothing.
  std::string name;
  std::string source;
  std::string subsource;
  float amount = 0;
  int balance = 0;
  std::string itemName;
};

struct ReportedLeaderboard {
  std::string eventContentId;
  int eventEdition = 0;
  std::string groupGuid;
};

/// The catalogue of the game's own events. Their names, their parameters and the order of these are a format shared
/// with the services. A report that lacks its player, stage or reward is skipped, and never disturbs the caller.
class AnalyticsExtensions final : public Injectable {
 public:
  using Text = std::string_view;
  using Content = cranwork::Content;
  using Cards = std::span<const std::shared_ptr<cranwork::UpgradeableCurrency>>;

  using Injectable::Injectable;

  /// An event outside the catalogue, such as one for a single service. Like those in it, it opens with
  /// "userIdentifier", and so is delivered even without parameters of its own.
  void SendEventTo(EventKind kind, const std::string& name, Parameters parameters = {});
  /// A property of the player at the analytics service that keeps them; nothing on a silenced device.
  void SetUserProperty(std::string_view name, std::string_view value);

  // Start-up.
  void SendLoadingOperationCompletedEvent(Text groupName, int operationStep, Text operationName,
                                          float elapsedTimeInSeconds, Text action);
  void SendMainInitializingEvent(Text operation, Text action, Text contentToLoad);
  void SendFirebaseIntegrationEvent(Text key, Text value, Text experimentVariant);
  void SendPlayerDataEvent();
  /// For when the debug panel opens. It has no parameters, and so is never delivered.
  void SendUserAuthenticationEvent();
  void SendErrorEvent(Text source, Text type, Text subtype, Text reason = "");
  /// The usual error event. `where` is "Class.Operation".
  void SendFailure(Text message, Text where) { SendErrorEvent(message, where, "Error", "Sent from Vessa"); }

  // Play.
  void SendUIEvent(const Content& content, Text name, Text source, Text subSource = "");
  void SendActionEvent(const Content& content, Text name, Text source);
  void SendGeneratorEvent(const Content& content, Text actionName, const cranwork::GeneratorEntity& generator);
  void SendMaxUpgradeButtonClickedEvent(const Content& content, Text actionName, Text buttonState);
  void SendGoalProgressionEvent(const Content& content, const cranwork::Goal& goal, AnalyticsProgressionStatus status);
  void SendEpisodeSummaryEvent(const Content& content, double hardBalance, double softBalance, Cards generators,
                               Cards characters);
  void SendCardSummaryEvent(const Content& content, Cards cards, Text itemType);
  void SendFTUEActionEvent(const Content& content);
  void SendDialogEvent(const Content& content, Text name, Text plotPoint, int dialogScreen, int dialogTotal);
  void SendMementoInfoEvent(Text actionName, Text mementoId, int contentStageIndex);

  // Economy.
  void SendInEvent(const Content& content, const ReportedFlow& flow) { SendFlow(content, flow, "In"); }
  void SendOutEvent(const Content& content, const ReportedFlow& flow) { SendFlow(content, flow, "Out"); }
  void SendCashInEvent(const Content& content, Text source, int exponent, float baseAmount);
  void SendCashOutEvent(const Content& content, Text source, int exponent, float baseAmount);
  void SendGachaOpenedEvent(const Content& content, std::span<const cranwork::CurrencyAmount> currencies, Text source,
                            Text subsource = "");
  void SendPurchaseEvent(const ReportedPurchase& purchase, const Content& content);
  /// Straight to the service, so also from a device with the debug tools.
  void SendPurchaseDevToDevEvent(const ReportedPurchase& purchase);
  void SendPiggyBankInfoEvent(Text action, const Content& content, const ReportedPiggyBank& bank);
  void SendHoverboardAdEvent(Text actionName, const Content& content, Text itemName, double itemAmount,
                             float itemMultiplier);
  void SendSpecialOfferStartedEvent(const Content& content, Text offerId, Text productId,
                                    std::span<const std::string> rewardIds);

  // Live events.
  void SendEventProgressEvent(Text contentUniqueId, int contentStageIndex, int milestoneCompleted);
  void SendEventLeaderboardRewardEvent(const Content& content,
                                       std::span<const std::shared_ptr<cranwork::Reward>> rewards);
  void SendLeaderboardJoinedEvent(const Content& content, const ReportedLeaderboard& board);
  void SendLeaderboardFinishedEvent(const Content& content, const ReportedLeaderboard& board, int playerPosition,
                                    int milestoneComplete);

 private:
  class Report;

  [[nodiscard]] Report Begin() const;
  /// With the six parameters that most events open with.
  [[nodiscard]] Report BeginUsual(const Content& content) const;
  void SendFlow(const Content& content, const ReportedFlow& flow, Text direction);
  void SendCash(const Content& content, Text name, Text sourceKey, Text source, int exponent, float baseAmount);

  Injected<AnalyticsManager> m_manager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<vendors::IAnalyticsService> m_devToDev{this, "devtodev"};
  Injected<vendors::IAnalyticsService> m_firebase{this, "firebase"};
};

}  // namespace qf::game
