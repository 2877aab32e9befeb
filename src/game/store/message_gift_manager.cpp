/*
 * Fetches the player's messages, turns them into inbox frames, and pays their gifts once the back
 * end has accepted the collect. Two lists in the prefs carry this across runs: the collects still
 * unanswered, and the ids already granted. ConfirmMessageCollected writes the first before it
 * sends, Grant consults and extends the second, and ResumeCollect sends again what an earlier run
 * left open. One signal tells listeners that the message list changed, another how a collect
 * ended.
 */
#include "game/store/message_gift_manager.h"

#include <algorithm>

#include "base/json.h"
#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/signal_bus.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/entity_lookups.h"
#include "game/services/prefs_manager.h"
#include "game/services/tutorials.h"
#include "game/store/message_gift_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// Reported to analytics as the item id of every gift, whichever message it came from.
constexpr const char* kGiftItemId = "gift";

}  // namespace

void MessageGiftManager::Initialize() {
  // Runs before the fetch, so the collects sent again are already counted in m_collecting when new
  // messages arrive.
  ResumeCollect();
  UpdateAllUnreadMessages();
}

bool MessageGiftManager::HasMessageToCollect() const {
  return std::ranges::any_of(m_frames, [](const MessageGiftFrame& frame) { return !frame.Collected; });
}

bool MessageGiftManager::HasMessageWithGift() const {
  // Only uncollected frames count: once the one message with a gift is collected, a plain message
  // beside it no longer gives true.
  return std::ranges::any_of(m_frames,
                             [](const MessageGiftFrame& frame) { return !frame.Collected && frame.HasGifts(); });
}

bool MessageGiftManager::IsInboxScreen(const UIScreen& screen) const {
  return dynamic_cast<const MessageGiftScreen*>(&screen) != nullptr;
}

void MessageGiftManager::UpdateAllUnreadMessages() {
  m_sdk->messages()
      .GetActivePlayerMessages(m_lifetime)
      .OnSuccess([this](const veltrane::api::GetActivePlayerMessages::Response& response) {
        OnMessagesReceived(response.messages);
      })
      .OnFailure([this](const veltrane::VeltraneError& error) {
        m_analytics->SendErrorEvent(error.message, "MessageGiftManager.UpdateAllUnreadMessages", "Error",
                                    "Sent from Vessa");
        LogError("{0}", error.message);
      });
}

void MessageGiftManager::OnMessagesReceived(const std::vector<veltrane::Message>& messages) {
  const auto granted = GrantedIds();
  // Both lists are rebuilt together and must stay parallel: an index names the same message in
  // each.
  m_frames.clear();
  m_messages.clear();
  for (const veltrane::Message& message : messages) {
    // One granted here whose collect the back end did not keep: it is not offered again.
    if (std::ranges::find(granted, message.id) != granted.end()) continue;
    // A message that yields no frame is left out of both lists, so it can be neither shown nor
    // collected from the inbox.
    auto frame = TryBuildMessageFrame(message);
    if (!frame) continue;
    // The size before the push is the index this frame will get. If the first message is skipped
    // as granted, the second lands at 0, and an automatic third gets 1. Only the first automatic
    // message is remembered.
    if (message.automaticDisplay && m_automaticDisplayIndex < 0)
      m_automaticDisplayIndex = static_cast<int>(m_frames.size());
    m_frames.push_back(std::move(*frame));
    m_messages.push_back(message);
  }
  if (m_automaticDisplayIndex >= 0 && m_automaticDisplayIndex < static_cast<int>(m_frames.size())) {
    const int index = m_automaticDisplayIndex;
    if (m_tutorials && m_tutorials->HasActiveTutorial()) {
      // Each tutorial step checks again, and the inbox opens at the first one that leaves no
      // tutorial active.
      m_waitingForTutorial += m_signalBus->Subscribe<OnTutorialStepSignal>([this, index](const auto& /*signal*/) {
        if (m_tutorials->HasActiveTutorial()) return;
        m_waitingForTutorial.End();
        OpenInboxAt(index);
      });
    } else {
      OpenInboxAt(index);
    }
  }
  // Fired for an empty list too, since the HUD has to hide its icon then.
  m_signalBus->Fire(OnMessageReceivedResponseSignal{});
}

std::optional<MessageGiftFrame> MessageGiftManager::TryBuildMessageFrame(const veltrane::Message& message) const {
  // A message is accepted whole or not at all, because it is collected as a whole: one gift that
  // cannot be resolved, belongs to other content or cannot be claimed rejects all of them. A
  // message without gifts passes.
  MessageGiftFrame frame{.CurrentMessage = message};
  for (const veltrane::Gift& gift : message.gifts) {
    std::shared_ptr<const cranwork::IStaticData> data;
    bool gacha = false;
    // Type 1 is looked up among the currencies and any other type among the rewards. Whether a
    // reward is a trunk is told by the class of its data, not by the gift's type.
    if (gift.type == 1) {
      if (m_staticData->HasData<cranwork::CurrencyData>(gift.giftableId))
        data = m_staticData->GetData<cranwork::CurrencyData>(gift.giftableId);
    } else if (m_staticData->HasData<cranwork::RewardData>(gift.giftableId)) {
      if (const auto reward = m_rewardManager->GetReward(gift.giftableId)) {
        gacha = dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData()) != nullptr;
        data = std::dynamic_pointer_cast<const cranwork::IStaticData>(reward->rewardData().shared_from_this());
      }
    }
    if (!data) {
      LogError("MessageGiftManager:TryBuildMessageFrame: {0} isn't ICurrency either IReward!", gift.giftableId);
      return std::nullopt;
    }
    // Not logged, unlike an unknown id: a gift meant for other content is an ordinary case.
    if (!BelongsToContent(*data)) return std::nullopt;
    (gift.type == 1 ? frame.CurrencyGift : gacha ? frame.GachaGift : frame.RewardGift).push_back(gift);
  }
  // Reward gifts pay only the first amount of their roll with the seed 0; nothing of an amount of 0 or less.
  for (const veltrane::Gift& gift : frame.RewardGift) {
    try {
      // GetReward needs no check here, since a gift enters RewardGift only after its reward was
      // found. A roll of 50 and 20 keeps just the 50. If the roll throws, that gift adds no
      // amount, but the message is still offered. Grant pays these stored amounts instead of
      // rolling again, so the inbox and the payment agree.
      const auto amounts = m_rewardManager->GetReward(gift.giftableId)->CalculateRewards(0);
      if (!amounts.empty() && amounts.front().currencyAmount > 0) frame.RewardRolls.push_back(amounts.front());
    } catch (const std::exception& error) {
      LogError("MessageGiftManager:TryBuildMessageFrame: {0} cannot be rolled: {1}", gift.giftableId, error.what());
    }
  }
  if (!CanBeGrantedHere(frame)) return std::nullopt;
  return frame;
}

bool MessageGiftManager::CanBeGrantedHere(const MessageGiftFrame& frame) const {
  const auto claimable = [this](const veltrane::Gift& gift) {
    const auto reward = m_rewardManager->GetReward(gift.giftableId);
    // A reward that cannot be found does not block the message. Currency gifts are not asked at
    // all.
    return !reward || reward->CanClaim();
  };
  return std::ranges::all_of(frame.RewardGift, claimable) && std::ranges::all_of(frame.GachaGift, claimable);
}

bool MessageGiftManager::BelongsToContent(const cranwork::IStaticData& data) const {
  const std::string& id = data.id();
  if (id == "hard_currency" || !data.isContentSpecific()) return true;
  // Event ids match by prefix: while the content's id is "event_a", a gift "event_a_pack" belongs
  // and "event_b_pack" does not. Content-specific ids without the event prefix belong to the main
  // game only.
  if (id.starts_with("event")) return id.starts_with(m_content->contentData().id());
  return IsMainGame(m_content.get());
}

void MessageGiftManager::OpenInboxAt(int index) { m_screens->Open<MessageGiftScreen>({.starterIndex = index}); }

void MessageGiftManager::ConfirmMessageCollected(int index) {
  // One collect at a time: another asked for meanwhile is answered as not done, and can be asked for again.
  if (index < 0 || index >= static_cast<int>(m_frames.size()) || m_collecting > 0) {
    // A refusal uses the same signal as a failed collect, so whoever waits for an answer always
    // gets one.
    m_signalBus->Fire(OnMessageRequestResponseSignal{false});
    return;
  }
  // Copied, since a new fetch may rebuild m_frames before the answer comes.
  const veltrane::Message message = m_frames[index].CurrentMessage;
  // Written down first: a kill from here on sends it again at the next start.
  auto collects = CollectsUnderWay();
  // Removing an older entry first keeps each id in the list once and moves a retried message to
  // the end, where trimming reaches it last.
  std::erase_if(collects, [&](const veltrane::Message& under) { return under.id == message.id; });
  collects.push_back(message);
  SetCollectsUnderWay(std::move(collects), /*forceSerialize=*/true);
  // A counter and not a flag, because ResumeCollect can have several requests open at once.
  ++m_collecting;
  m_sdk->messages()
      .CollectPlayerMessages(m_lifetime, {message})
      .OnSuccess([this, message] {
        --m_collecting;
        // Found by id and not by index, because the list may have been rebuilt or shortened since
        // the request went out.
        const auto frame = std::ranges::find_if(
            m_frames, [&](const MessageGiftFrame& entry) { return entry.CurrentMessage.id == message.id; });
        if (frame != m_frames.end()) {
          frame->Granted = Grant(*frame);
          frame->Collected = true;
        } else if (const auto built = TryBuildMessageFrame(message)) {
          (void)Grant(*built);
        }
        // Comes after Collected is set, so that listeners asking HasMessageToCollect see the new
        // state.
        m_signalBus->Fire(OnMessageRequestResponseSignal{true});
      })
      .OnFailure([this](const veltrane::VeltraneError& error) {
        // The collect stays written down: the back end may have kept it and lost only its answer.
        --m_collecting;
        m_screens->Open<GenericScreen>({.title = "screen.generic.no_connection_title",
                                        .description = "screen.generic.message_gift_no_connection_description"});
        LogError("{0}", error.message);
        m_analytics->SendErrorEvent(error.message, "MessageGiftManager.ConfirmMessageCollected", "Error",
                                    "Sent from Vessa");
        m_signalBus->Fire(OnMessageRequestResponseSignal{false});
      });
}

// The collects that earlier runs left unanswered, each sent again: the back end takes a collect again, and only then
// is it granted. One whose gifts do not belong to this content, or find nothing to give in it, stays written down and
// waits for a scene of theirs.
void MessageGiftManager::ResumeCollect() {
  const auto granted = GrantedIds();
  auto collects = CollectsUnderWay();
  const auto before = collects.size();
  // An entry whose id is already among those granted has been paid, so it is dropped without
  // asking the back end again.
  std::erase_if(collects, [&](const veltrane::Message& message) {
    return std::ranges::find(granted, message.id) != granted.end();
  });
  if (collects.size() != before) SetCollectsUnderWay(collects);
  for (const veltrane::Message& message : collects) {
    auto frame = TryBuildMessageFrame(message);
    if (!frame) continue;
    ++m_collecting;
    // Each message has a request of its own, so one failure does not hold back the others. With
    // three sent, m_collecting is 3, and collects from the inbox are refused until all three are
    // answered.
    m_sdk->messages()
        .CollectPlayerMessages(m_lifetime, {message})
        .OnSuccess([this, message, frame = std::move(*frame)] {
          --m_collecting;
          (void)Grant(frame);
          // The fetch may have listed it meanwhile.
          for (std::size_t index = m_frames.size(); index-- > 0;) {
            if (m_frames[index].CurrentMessage.id != message.id) continue;
            m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(index));
            m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(index));
          }
          // The list itself may have shrunk, hence the signal for a changed list and not the one
          // for an answered collect.
          m_signalBus->Fire(OnMessageReceivedResponseSignal{});
        })
        .OnFailure([this](const veltrane::VeltraneError& error) {
          // Left written down, for the next start; the message itself stays in the inbox meanwhile.
          --m_collecting;
          LogWarning("[MessageGiftManager] A collect of the last run is not answered: {0}", error.message);
        });
  }
}

std::vector<veltrane::Message> MessageGiftManager::CollectsUnderWay() const {
  const auto stored = m_prefs->Get(kCollectingKey);
  if (!stored) return {};
  try {
    const Json collects = Json::Parse(*stored);
    // Older saves wrote down the one collect under way.
    if (collects.isObject()) return {FromJson<veltrane::Message>(collects)};
    return FromJson<std::vector<veltrane::Message>>(collects);
  } catch (const std::exception& error) {
    // Unreadable text is logged and counts as no collects, so the start goes on.
    LogError("[MessageGiftManager] The collects under way cannot be read: {0}", error.what());
    return {};
  }
}

void MessageGiftManager::SetCollectsUnderWay(std::vector<veltrane::Message> collects, bool forceSerialize) {
  // Drops the oldest entries beyond the limit: if the limit were 3, a list of five would lose its
  // first two. The list of granted ids is held to the same limit.
  if (collects.size() > kGrantedKept) collects.erase(collects.begin(), collects.end() - kGrantedKept);
  // An empty list is stored as a missing key, which CollectsUnderWay reads back as none.
  if (collects.empty()) {
    if (m_prefs->Has(kCollectingKey)) m_prefs->Delete(kCollectingKey);
    return;
  }
  m_prefs->Set(kCollectingKey, ToJson(collects).Dump(), forceSerialize);
}

void MessageGiftManager::EndCollect(const std::string& messageId) {
  auto collects = CollectsUnderWay();
  // Writes only if an entry was removed, and does not force the save; Grant does that with its own
  // write.
  if (std::erase_if(collects, [&](const veltrane::Message& message) { return message.id == messageId; }) > 0)
    SetCollectsUnderWay(std::move(collects));
}

std::vector<std::string> MessageGiftManager::GrantedIds() const {
  try {
    // Before the first grant there is no entry, and the default parses to an empty list.
    return FromJson<std::vector<std::string>>(Json::Parse(m_prefs->Get(kGrantedKey, "[]")));
  } catch (const std::exception& error) {
    LogError("[MessageGiftManager] The granted messages cannot be read: {0}", error.what());
    return {};
  }
}

MessageGiftGrant MessageGiftManager::Grant(const MessageGiftFrame& frame) {
  MessageGiftGrant grant;
  auto granted = GrantedIds();
  // Guards against paying twice when a collect is answered again: the caller gets an empty grant,
  // and the entry under way is still cleared.
  if (std::ranges::find(granted, frame.CurrentMessage.id) != granted.end()) {
    EndCollect(frame.CurrentMessage.id);
    return grant;
  }
  // What the inbox showed of the reward gifts.
  grant.rewards = frame.RewardRolls;
  for (const veltrane::Gift& gift : frame.CurrencyGift) {
    // Amounts of zero or less are left out, so they are neither paid nor reported.
    if (gift.amount > 0) grant.currencies.push_back({gift.giftableId, static_cast<double>(gift.amount)});
  }
  for (const veltrane::Gift& gift : frame.GachaGift) {
    const auto reward = m_rewardManager->GetReward(gift.giftableId);
    if (!reward) continue;
    const auto* data = dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData());
    // One roll a trunk gift, whatever its amount: the inbox shows it once, as it is granted.
    grant.trunks.push_back({data ? data->_resource : std::string(), reward, reward->CalculateRewards(0)});
  }

  granted.push_back(frame.CurrentMessage.id);
  if (granted.size() > kGrantedKept) granted.erase(granted.begin(), granted.end() - kGrantedKept);
  // Every amount is added inside a single AllOrNothing call, before any id is written. Should an
  // exception leave it, the lines below do not run: the message is not recorded as granted and its
  // collect stays written down.
  cranwork::AllOrNothing(*m_currencyManager, {}, [&] {
    const auto add = [&](const cranwork::CurrencyAmount& amount) {
      m_currencyManager->AddCurrencyAmount(amount.currencyId, amount.currencyAmount);
    };
    std::ranges::for_each(grant.rewards, add);
    std::ranges::for_each(grant.currencies, add);
    for (const auto& trunk : grant.trunks) std::ranges::for_each(trunk.roll, add);
  });
  // The gifts, the id among those granted and the end of the collect under way land in one write.
  EndCollect(frame.CurrentMessage.id);
  m_prefs->Set(kGrantedKey, ToJson(granted).Dump(), /*forceSerialize=*/true);

  const auto report = [&](const cranwork::CurrencyAmount& amount) {
    // Reported only after the payment is saved, with one signal for each amount. A repeated grant
    // returned earlier and reports nothing.
    m_signalBus->Fire(OnAnalyticsSourceSignal{
        {amount.currencyId, static_cast<float>(amount.currencyAmount), AnalyticsItemType::Gift, kGiftItemId}});
  };
  std::ranges::for_each(grant.rewards, report);
  std::ranges::for_each(grant.currencies, report);
  for (const auto& trunk : grant.trunks) std::ranges::for_each(trunk.roll, report);
  return grant;
}

}  // namespace qf::game
