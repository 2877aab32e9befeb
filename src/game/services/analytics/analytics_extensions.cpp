/*
 * Builds the game's analytics events and hands them to the analytics manager. Most methods open a
 * `Report` with `Begin` or `BeginUsual`, chain the parameters in the order in which they are to be
 * sent, and finish with `Send`. The report also remembers whether a required player was known, and
 * `Send` quietly drops the event if not. A few methods bypass the report: they pass parameters to
 * the manager themselves or call one vendor's service directly.
 */
#include "game/services/analytics/analytics_extensions.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/model/active_content.h"
#include "game/model/goal_kind.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/entity_lookups.h"
#include "game/services/server_clock.h"
#include "game/services/string_extensions.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/analytics.h"

namespace qf::game {
namespace {

using namespace cranwork;

constexpr const char* kUserIdentifier = "userIdentifier";

// Two rewards come out in the form "gems, 5 | coins, 20": a comma inside an entry, a bar between
// entries.
std::string RewardsText(std::span<const CurrencyAmount> amounts) {
  std::vector<std::string> entries;
  for (const auto& [id, amount] : amounts) entries.push_back(Format("{0}, {1}", id, amount));
  return Join(entries, " | ");
}

// The tests run in order and the first match wins, so a goal that names its own parameter never
// reaches the tests for tags or kinds.
std::string GoalParameter(const GoalData& data) {
  if (const auto* own = dynamic_cast<const IGoalDataWithParameter*>(&data)) return own->goalParameter();
  if (const auto* tagged = dynamic_cast<const TaggedGoalData*>(&data)) {
    return Join(tagged->_tagConsumerData._targetTagIds, ", ");
  }
  // The `static_cast` is unchecked and leans on the kinds listed here: each must derive from
  // `GeneratorTypeGoalData`. The same holds for the next test and `CurrencyTypeGoalData`.
  if (IsGoalOfKind<CollectFromGeneratorTypeGoalData, GetGeneratorUnitsForGeneratorTypeGoalData>(data)) {
    return static_cast<const GeneratorTypeGoalData&>(data)._generatorId;
  }
  if (IsGoalOfKind<CollectUpgradeableCurrencyTypeGoalData, GetUpgradesForCurrencyTypeGoalData,
                   SpendCurrencyTypeGoalData>(data)) {
    return static_cast<const CurrencyTypeGoalData&>(data).currencyId();
  }
  const auto* units = dynamic_cast<const GetGeneratorUnitsForGeneratorsGoalData*>(&data);
  return units ? ToText(units->_generatorAmount) : "none";
}

// Measures from the record's creation to its last change, not to the present moment. The
// subtraction saturates, so extreme times clamp instead of overflowing, and the cast before the
// division keeps fractions: a minute and a half gives 1.5.
float MinutesOpen(const ISavedData& record) {
  return static_cast<float>(SaturatingSubtract(record.timeModified(), record.timeCreated())) / kMinute;
}

// Keeps the main game's figures apart from those of other content: "cashIn" stays as it is in the
// main game and becomes "cashInEvent" elsewhere.
std::string NameIn(const Content& content, std::string name) { return IsMainGame(&content) ? name : name + "Event"; }

}  // namespace

/// An event's parameters, gathered in order.
class AnalyticsExtensions::Report {
 public:
  // The identifier is therefore the first parameter of each report. The report holds references to
  // the catalogue and the application, so it must not outlive them.
  explicit Report(const AnalyticsExtensions& catalogue) : m_catalogue(catalogue), m_app(catalogue.app()) {
    UserIdentifier();
  }

  // Whatever converts to `Text` is copied into a string of the report's own, so the caller's
  // buffer may go away before `Send`. Numbers, `std::monostate` and `Parameter::Other` are stored
  // as they come.
  template <class T>
  Report& Add(Text name, const T& value) {
    if constexpr (std::convertible_to<T, Text>) {
      m_parameters.push_back({std::string(name), std::string(value)});
    } else {
      m_parameters.push_back({std::string(name), value});
    }
    return *this;
  }

  // The caller works out `value` even when the condition is false, so the expression must be valid
  // in both cases.
  template <class T>
  Report& AddIf(bool condition, Text name, const T& value) {
    return condition ? Add(name, value) : *this;
  }

  Report& UserIdentifier() { return Add(kUserIdentifier, m_app.device().id()); }
  // Comes from the active content, not from the content that a method receives as its argument.
  Report& Group() { return Add("contentABGroup", m_catalogue.m_activeContent->experimentVariant); }
  Report& Version() { return Add("clientVersion", m_app.device().version()); }
  Report& Platform() { return Add("platform", m_app.device().platformName()); }
  Report& ContentId(const Content& content) { return Add("contentID", content.contentData().id()); }
  Report& Level(const Content& content) { return Level(content.currentStageIndex()); }
  Report& GroupBuildTime() { return Group().BuildTime(); }
  Report& BuildTime() { return Version().Platform().Time(); }

  // The stored main stage index takes precedence, and `stageIndex` is only the fallback. Events
  // about other content thus report the main game's level once that preference exists. A stored 4
  // gives level 5; a negative index is raised to 0 and gives level 1.
  Report& Level(int stageIndex) {
    return Add("userLevel", std::max(m_app.preferences().GetInt("main_current_stage_index", stageIndex), 0) + 1);
  }

  // Uses the server's clock rather than the device's. Zero padding gives each field a fixed width,
  // with month 3 written as 03, so the texts sort by time.
  Report& Time() {
    const CivilTime t = ToCivil(m_catalogue.m_serverClock->CurrentServerTime());
    return Add("eventTime", Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", t.year, t.month, t.day, t.hour,
                                   t.minute, t.second));
  }

  // Makes the player a condition for sending. The flag is combined with `&=`, so once the player
  // was absent no later call can make the report complete again. A player who is known but has an
  // empty id still passes, with an empty "playerID".
  Report& Player() {
    m_isComplete &= player().has_value();
    return PlayerOr("");
  }

  // Leaves `m_isComplete` alone, so events that must go out without a player use this with a
  // substitute value of their own.
  template <class T>
  Report& PlayerOr(const T& unknown) {
    return player() && !player()->playerId.empty() ? Add("playerID", player()->playerId) : Add("playerID", unknown);
  }

  // Optional: without a nickname the parameter is left out and the event is still sent.
  Report& Nickname() {
    return player() && !player()->nickname.empty() ? Add("playerNickname", player()->nickname) : *this;
  }

  // Sets "contentID" from the board, so the callers add no `ContentId` of their own.
  Report& Leaderboard(Text action, const ReportedLeaderboard& board) {
    BuildTime().Add("actionName", action).Add("groupGuid", board.groupGuid);
    return Add("contentID", board.eventContentId).Add("eventEdition", board.eventEdition);
  }

  // An incomplete report is dropped here without a log entry. The check comes last, so it makes no
  // difference where in the chain `Player` was called.
  void Send(const std::string& name) const {
    if (m_isComplete) m_catalogue.m_manager->SendEvent(EventKind::KelvoxEvent, name, m_parameters);
  }

 private:
  [[nodiscard]] const std::optional<veltrane::Player>& player() const { return m_catalogue.m_sdk->player().player(); }

  const AnalyticsExtensions& m_catalogue;
  const Application& m_app;
  Parameters m_parameters;
  // Starts as true, so a report that never asks for `Player` is always sent.
  bool m_isComplete = true;
};

// The chained calls return a reference to this temporary, which lives only to the end of the full
// expression. A report built over several statements has to be stored in a variable first, as
// `SendPurchaseEvent` does.
AnalyticsExtensions::Report AnalyticsExtensions::Begin() const { return Report(*this); }

// Includes `Player`, so events begun this way are dropped while no player is known.
AnalyticsExtensions::Report AnalyticsExtensions::BeginUsual(const Content& content) const {
  return Begin().Player().GroupBuildTime().Level(content);
}

// For events that choose their own kind instead of the one `Report::Send` uses. The list is taken
// by value so that the identifier can be put in front, where a report has it too.
void AnalyticsExtensions::SendEventTo(EventKind kind, const std::string& name, Parameters parameters) {
  parameters.insert(parameters.begin(), {kUserIdentifier, std::string(app().device().id())});
  m_manager->SendEvent(kind, name, parameters);
}

void AnalyticsExtensions::SetUserProperty(std::string_view name, std::string_view value) {
  // The call below goes straight to the service and not through the manager, so the silencing has
  // to be checked here.
  if (m_manager->IsSilenced()) return;
  m_firebase->Call("setUserProperty", {{"name", name}, {"value", value}});
}

void AnalyticsExtensions::SendLoadingOperationCompletedEvent(Text groupName, int operationStep, Text operationName,
                                                             float elapsedTimeInSeconds, Text action) {
  // Step 0 is valid; a negative step or an empty group name is logged and nothing is sent.
  if (groupName.empty() || operationStep < 0) {
    return LogError("SendLoadingOperationCompletedEvent: the groupName or operationStep is invalid!");
  }
  Begin()
      .Version()
      .Add("groupName", groupName)
      .Add("operationStep", operationStep)
      .Add("operationStepName", operationName)
      .Add("operationStepAction", action)
      .Add("elapsedTimeInSeconds", elapsedTimeInSeconds)
      .Send("loadingEvent");
}

// Does not ask for the player, so the event goes out even while none is known.
void AnalyticsExtensions::SendMainInitializingEvent(Text operation, Text action, Text contentToLoad) {
  Begin()
      .Add("contentID", contentToLoad)
      .Group()
      .Add("operationStepName", operation)
      .Version()
      .Add("operationStepAction", action)
      .Send("mainInitializationEvent");
}

// The variant is the caller's, not the active content's. With no content at hand, `Level(0)`
// reports the stored main stage, or level 1 if none is stored.
void AnalyticsExtensions::SendFirebaseIntegrationEvent(Text key, Text value, Text experimentVariant) {
  Begin()
      .Version()
      .Platform()
      .Level(0)
      .Add("contentABGroup", experimentVariant)
      .Add("firebaseKey", key)
      .Add("firebaseValue", value)
      .Send("firebaseIntegration");
}

// The device tells neither its address nor its region, and the game formats everything in one locale.
void AnalyticsExtensions::SendPlayerDataEvent() {
  const Device& device = app().device();
  Begin()
      .Player()
      .Time()
      .Version()
      .Add("deviceID", device.model())
      .Add("deviceModel", device.model())
      .Add("deviceOS", device.operatingSystem())
      .Add("ipAddress", "")
      .Add("playerCountry", "")
      .Add("playerLanguage", device.language())
      .Add("playerLocale", "en-US")
      .Send("playerData");
}

void AnalyticsExtensions::SendUserAuthenticationEvent() {
  // Goes past `Report`, so the event carries no parameters, not even the user identifier.
  m_manager->SendEvent(EventKind::KelvoxEvent, "debugOpen", {});
}

// Uses `PlayerOr`, so that errors are reported before a player is known as well.
void AnalyticsExtensions::SendErrorEvent(Text source, Text type, Text subtype, Text reason) {
  // Each of the four texts is shortened on its own, so a long reason takes nothing from the source
  // or the type.
  const auto cut = [](Text text) { return Truncate(text, 512); };
  Begin()
      .PlayerOr("Undefined")
      .GroupBuildTime()
      .Add("errorSource", cut(source))
      .Add("errorType", cut(type))
      .Add("errorSubtype", cut(subtype))
      .Add("errorReason", cut(reason))
      .Send("error");
}

void AnalyticsExtensions::SendUIEvent(const Content& content, Text name, Text source, Text subSource) {
  Begin()
      .GroupBuildTime()
      .ContentId(content)
      .Level(content)
      .Add("uiName", name)
      .Add("uiSource", source)
      .Add("uiSubsource", subSource)
      .Player()
      .Send("ui");
}

void AnalyticsExtensions::SendActionEvent(const Content& content, Text name, Text source) {
  BeginUsual(content).Add("actionName", name).Add("actionSource", source).Send("action");
}

void AnalyticsExtensions::SendGeneratorEvent(const Content& content, Text actionName,
                                             const GeneratorEntity& generator) {
  // Null if the generator's data is of another class; the event is then still sent, with the
  // fallback name.
  const auto* data = dynamic_cast<const OrvikGeneratorData*>(&generator.generatorData());
  // The services' reports filter on the misspelling.
  Begin()
      .ContentId(content)
      .Group()
      .Level(content)
      .Add("actionName", actionName)
      .Add("generatorName", data ? data->_resource : "unknow")
      .Add("generatorID", generator.generatorData().id())
      .Send("generatorEvent");
}

void AnalyticsExtensions::SendMaxUpgradeButtonClickedEvent(const Content& content, Text actionName, Text buttonState) {
  Begin()
      .Group()
      .ContentId(content)
      .Player()
      .Level(content)
      .Platform()
      .Add("actionName", actionName)
      .Add("currentFriendsAdder", buttonState)
      .Time()
      .Version()
      .Send("maxButton");
}

void AnalyticsExtensions::SendGoalProgressionEvent(const Content& content, const Goal& goal,
                                                   AnalyticsProgressionStatus status) {
  // Only `Start` and `Complete` are reported, as "goalBegin" and "goalEnd"; another status, or
  // content without a current stage, sends nothing.
  const bool ended = status == AnalyticsProgressionStatus::Complete;
  const auto& stage = content.currentStage();
  if (!stage || (!ended && status != AnalyticsProgressionStatus::Start)) return;

  const GoalData& data = goal.goalData();
  const auto& goals = stage->activeGoals();
  // Goals are matched by id, and empty slots are passed over. The position counts from 0, so a
  // goal in the third slot reports 2, and one that is no longer active reports -1.
  const auto slot =
      std::ranges::find_if(goals, [&](const auto& active) { return active && active->goalData().id() == data.id(); });
  // The goal's type travels as `Parameter::Other`: the Firebase adapter replaces it with "Invalid
  // value", while the other two send the type's name.
  BeginUsual(content)
      .Add("goalName", data.id())
      .Add("goalChainName", slot == goals.end() ? -1 : static_cast<int>(slot - goals.begin()))
      .Add("goalChainNumber", stage->stageSavedData().GetNumberOfCompletedGoals())
      .Add("goalChainTotalGoals", stage->stageData()._numberOfGoalsRequired)
      .Add("goalType", Parameter::Other{TypeName(typeid(goal))})
      .Add("goalAmount", data._amount)
      .Add("goalParameter", GoalParameter(data))
      .ContentId(content)
      .AddIf(ended, "completionTimeInMinutes", MinutesOpen(goal.goalSavedData()))
      .Send(ended ? "goalEnd" : "goalBegin");
}

void AnalyticsExtensions::SendEpisodeSummaryEvent(const Content& content, double hardBalance, double softBalance,
                                                  Cards generators, Cards characters) {
  // `MinutesOpen` below dereferences the stage, so this guard must stay in front. It skips the
  // card events too.
  if (!content.currentStage()) return;
  // The current stage is counted in the total: index 2 reports 3.
  BeginUsual(content)
      .Add("hardBalance", hardBalance)
      .Add("softBalance", softBalance)
      .Add("totalStagesCompleted", content.currentStageIndex() + 1)
      .Add("completionTimeInMinutes", MinutesOpen(content.currentStage()->stageSavedData()))
      .Send("episodeSummary");
  // Each card becomes an event of its own, so one summary with 5 generator and 3 character cards
  // sends 9 events.
  SendCardSummaryEvent(content, generators, "Generator Card");
  SendCardSummaryEvent(content, characters, "Character Card");
}

void AnalyticsExtensions::SendCardSummaryEvent(const Content& content, Cards cards, Text itemType) {
  for (const auto& card : cards) {
    // Empty entries are allowed and skipped.
    if (!card) continue;
    // An amount beyond the range of `int` is held at the limit instead of overflowing. Levels
    // count from 0 in the model and from 1 in the event.
    BeginUsual(content)
        .Add("itemName", card->currencyData().id())
        .Add("itemType", itemType)
        .Add("itemAmount", ClampCast<int>(card->Get()))
        .Add("itemLevel", card->level() + 1)
        .Send("cardsSummary");
  }
}

void AnalyticsExtensions::SendFTUEActionEvent(const Content& content) {
  // The two goal values are fixed and are not read from the content's current stage.
  BeginUsual(content).Add("goalChainName", 1).Add("goalChainNumber", 4).Send("ftue_action");
}

void AnalyticsExtensions::SendDialogEvent(const Content& content, Text name, Text plotPoint, int dialogScreen,
                                          int dialogTotal) {
  BeginUsual(content)
      .Add("dialogSequenceID", name)
      .ContentId(content)
      .Add("dialogPlotPointID", plotPoint)
      .Add("dialogScreenID", dialogScreen)
      .Add("dialogTotalScreens", dialogTotal)
      .Send("dialogEvent");
}

void AnalyticsExtensions::SendMementoInfoEvent(Text actionName, Text mementoId, int contentStageIndex) {
  // There is no content here, so the caller passes the stage index, which `Level` uses only if no
  // main stage is stored. No player is needed.
  Begin().Add("actionName", actionName).Add("mementoID", mementoId).Level(contentStageIndex).Send("mementoInfo");
}

void AnalyticsExtensions::SendFlow(const Content& content, const ReportedFlow& flow, Text direction) {
  // A flow without a name is one that is not reported.
  if (flow.name.empty()) return;
  // The event name is put together from up to three parts: a flow "gems" with the direction "In"
  // is sent as "gemsIn" in the main game and as "gemsInEvent" in other content.
  BeginUsual(content)
      .Add("currencyAmount", flow.amount)
      .Add("currencySource", flow.source)
      .Add("currencySubsource", flow.subsource)
      .Add("currencyName", flow.itemName)
      .Add("currencyBalance", flow.balance)
      .ContentId(content)
      .Send(NameIn(content, flow.name + std::string(direction)));
}

void AnalyticsExtensions::SendCashInEvent(const Content& content, Text source, int exponent, float baseAmount) {
  SendCash(content, "cashIn", "cashSource", source, exponent, baseAmount);
}

// The source goes under "currencySource" here but under "cashSource" in `SendCashInEvent`;
// `SendCash` takes the key as an argument for that reason.
void AnalyticsExtensions::SendCashOutEvent(const Content& content, Text source, int exponent, float baseAmount) {
  SendCash(content, "cashOut", "currencySource", source, exponent, baseAmount);
}

// Base and exponent travel as two separate parameters, just as the caller gave them.
void AnalyticsExtensions::SendCash(const Content& content, Text name, Text sourceKey, Text source, int exponent,
                                   float baseAmount) {
  BeginUsual(content)
      .Add("cashAmountBase", baseAmount)
      .Add("cashAmountExp", exponent)
      .Add(sourceKey, source)
      .ContentId(content)
      .Send(NameIn(content, std::string(name)));
}

void AnalyticsExtensions::SendGachaOpenedEvent(const Content& content, std::span<const CurrencyAmount> currencies,
                                               Text source, Text subsource) {
  Begin()
      .Player()
      .Group()
      .ContentId(content)
      .BuildTime()
      .Level(content)
      .Add("gachaSource", source)
      .Add("gachaSubsource", subsource)
      .Add("rewards", RewardsText(currencies))
      .Send("gachaOpened");
}

void AnalyticsExtensions::SendPurchaseEvent(const ReportedPurchase& purchase, const Content& content) {
  // Kept in a variable because the reward's parameters are added only under a condition, after the
  // chain.
  Report report = Begin();
  report.GroupBuildTime()
      .Level(content)
      .Add("itemName", purchase.storeSpecificId)
      .Add("revenue", purchase.localizedPrice);
  report.Add("realCurrencyType", purchase.isoCurrencyCode).ContentId(content).Player();
  // Type and amount appear together or not at all, so a purchase without a reward has neither.
  if (purchase.reward) report.Add("itemType", purchase.reward->id).Add("itemAmount", purchase.reward->amount);
  report.Send("purchase");
}

void AnalyticsExtensions::SendPurchaseDevToDevEvent(const ReportedPurchase& purchase) {
  // Calls the one service directly, so neither the report's user identifier nor its player check
  // applies.
  m_devToDev->Call("realCurrencyPayment", {{"orderId", purchase.orderId},
                                           {"price", static_cast<double>(purchase.localizedPrice)},
                                           {"productId", purchase.productId},
                                           {"currencyCode", purchase.isoCurrencyCode}});
}

// An unknown player is sent as an absent value, which the DevToDev adapter turns into "empty" and
// the Firebase adapter into "Invalid value". The last two parameters each belong to one action,
// and other actions omit them.
void AnalyticsExtensions::SendPiggyBankInfoEvent(Text action, const Content& content, const ReportedPiggyBank& bank) {
  Begin()
      .Add("actionName", action)
      .ContentId(content)
      .Group()
      .Version()
      .Platform()
      .PlayerOr(std::monostate())
      .UserIdentifier()
      .Level(content)
      .Add("piggyBankID", bank.id)
      .Add("piggyBankLevel", bank.level)
      .Add("diamondsCurrent", bank.currentAmount)
      .Add("diamondsLimit", bank.levelAmount)
      .Add("productID", bank.productId)
      .Add("rewardID", bank.rewardId)
      .AddIf(action == "diamonds_added", "diamondsAdded", bank.addedAmount)
      .AddIf(action == "piggy_purchased", "timeElapsedInMinutes", bank.timeElapsedInMinutes)
      .Send("piggyBankInfo");
}

void AnalyticsExtensions::SendHoverboardAdEvent(Text actionName, const Content& content, Text itemName,
                                                double itemAmount, float itemMultiplier) {
  // The amount is left out for an item whose name has "idle_currency" anywhere in it; the
  // multiplier is always sent.
  Begin()
      .Add("actionName", actionName)
      .ContentId(content)
      .Group()
      .Level(content)
      .Add("itemName", itemName)
      .AddIf(!Contains(itemName, "idle_currency"), "itemAmount", itemAmount)
      .Add("itemMultiplier", itemMultiplier)
      .Send("hoverboardAd");
}

void AnalyticsExtensions::SendSpecialOfferStartedEvent(const Content& content, Text offerId, Text productId,
                                                       std::span<const std::string> rewardIds) {
  Report report = Begin();
  report.ContentId(content).Player().BuildTime().Add("offerID", offerId).Add("productID", productId).Level(content);
  // Only the first reward is named. The check is needed because `front()` on an empty span is
  // undefined.
  if (!rewardIds.empty()) report.Add("rewardID", rewardIds.front());
  report.Send("specialOfferTriggered");
}

// Takes the content's id and stage index as plain values, so no `Content` object is needed; a
// known player is.
void AnalyticsExtensions::SendEventProgressEvent(Text contentUniqueId, int contentStageIndex, int milestoneCompleted) {
  Begin()
      .GroupBuildTime()
      .Player()
      .Level(contentStageIndex)
      .Add("contentID", contentUniqueId)
      .Add("milestoneComplete", milestoneCompleted)
      .Send("eventProgress");
}

void AnalyticsExtensions::SendEventLeaderboardRewardEvent(const Content& content,
                                                          std::span<const std::shared_ptr<Reward>> rewards) {
  // Holds the first amount of each reward, calculated with the argument 0; further amounts of the
  // same reward are not reported.
  std::vector<CurrencyAmount> firsts;
  for (const auto& reward : rewards) {
    const auto amounts = reward ? reward->CalculateRewards(0) : std::vector<CurrencyAmount>();
    // One null or empty reward cancels the whole event, not just its own entry: with three rewards
    // of which the second is empty, nothing is sent.
    if (amounts.empty()) return;
    firsts.push_back(amounts.front());
  }
  Begin()
      .GroupBuildTime()
      .Level(content)
      .ContentId(content)
      .Add("rewards", RewardsText(firsts))
      .Send("eventLeaderboardReward");
}

// Shares the event name "eventsInfo" with `SendLeaderboardFinishedEvent`; only "actionName" tells
// them apart, "join" here and "claim" there.
void AnalyticsExtensions::SendLeaderboardJoinedEvent(const Content& content, const ReportedLeaderboard& board) {
  Begin().Player().Nickname().Leaderboard("join", board).Level(content).Send("eventsInfo");
}

void AnalyticsExtensions::SendLeaderboardFinishedEvent(const Content& content, const ReportedLeaderboard& board,
                                                       int playerPosition, int milestoneComplete) {
  // The player is required and the nickname is not, so a player without a nickname still reports
  // the claim.
  Begin()
      .Nickname()
      .Player()
      .Leaderboard("claim", board)
      .Add("rankPosition", playerPosition)
      .Add("milestoneComplete", milestoneComplete)
      .Level(content)
      .Send("eventsInfo");
}

}  // namespace qf::game
