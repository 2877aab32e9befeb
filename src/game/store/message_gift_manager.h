#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/value_records.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/render/image.h"
#include "game/account/account_services.h"
#include "veltrane/resources/messages.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
class IStaticData;
class IStaticDataManager;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class AnalyticsExtensions;
class ITutorialManager;
class PrefsManager;
class ScreenManager;

/// A collect has been answered: only after `IsSuccess` are the gifts granted.
/// Sent by `MessageGiftManager`.
struct OnMessageRequestResponseSignal {
  bool IsSuccess = false;
};

/// What a claim has granted, for the inbox to show: exactly what went to the player.
struct MessageGiftGrant {
  struct Trunk {
    std::string resource;
    std::shared_ptr<cranwork::Reward> reward;
    std::vector<cranwork::CurrencyAmount> roll;
  };

  /// The currency gifts, which fly to their counters.
  std::vector<cranwork::CurrencyAmount> currencies;
  /// The reward gifts' first amounts.
  std::vector<cranwork::CurrencyAmount> rewards;
  /// One for each trunk opened, in the order of the gifts.
  std::vector<Trunk> trunks;
};

/// One entry of the inbox: a message whose gifts all belong to the current content, sorted by kind.
struct MessageGiftFrame {
  veltrane::Message CurrentMessage;
  std::vector<veltrane::Gift> GachaGift;
  std::vector<veltrane::Gift> CurrencyGift;
  std::vector<veltrane::Gift> RewardGift;
  bool Collected = false;
  SpriteRef ImageDownloaded;
  /// The first amount of each reward gift's roll above 0, drawn once as the entry is built: a reward of the player's
  /// cards takes no seed, so a second roll could grant another than the inbox shows.
  std::vector<cranwork::CurrencyAmount> RewardRolls;
  /// Set when its gifts have been granted.
  std::optional<MessageGiftGrant> Granted;

  [[nodiscard]] bool HasGifts() const { return !GachaGift.empty() || !CurrencyGift.empty() || !RewardGift.empty(); }
};

class IMessageGiftManager {
 public:
  virtual ~IMessageGiftManager() = default;

  [[nodiscard]] virtual std::vector<MessageGiftFrame>& AllMessagesFormatted() = 0;
  [[nodiscard]] virtual std::vector<veltrane::Message>& AllMessages() = 0;
  [[nodiscard]] virtual bool HasMessageWithGift() const = 0;
  [[nodiscard]] virtual bool HasMessageToCollect() const = 0;
  virtual void UpdateAllUnreadMessages() = 0;
  /// Confirms it to the back end, and grants its gifts once the back end has answered.
  virtual void ConfirmMessageCollected(int index) = 0;
};

/// The player's inbox, fetched from the back end once per game scene. A collect is written down in the in-save
/// prefs before it is sent ("message_gift_collecting", the list of collects under way), and its grant goes in one
/// write with the message's id among those granted ("message_gift_granted") and its end, so that a collect that a kill
/// or a lost answer interrupts is sent again at the next start, whatever was collected meanwhile, and its gifts are
/// granted once.
class MessageGiftManager final : public Injectable,
                                 public IMessageGiftManager,
                                 public IMessageInbox,
                                 public IInitializable {
 public:
  static constexpr const char* kCollectingKey = "message_gift_collecting";
  static constexpr const char* kGrantedKey = "message_gift_granted";
  /// How many granted ids, and how many collects under way, are kept.
  static constexpr std::size_t kGrantedKept = 50;

  using Injectable::Injectable;

  void Initialize() override;

  [[nodiscard]] std::vector<MessageGiftFrame>& AllMessagesFormatted() override { return m_frames; }
  [[nodiscard]] std::vector<veltrane::Message>& AllMessages() override { return m_messages; }
  [[nodiscard]] bool HasMessageWithGift() const override;
  [[nodiscard]] bool HasMessageToCollect() const override;
  void UpdateAllUnreadMessages() override;
  void ConfirmMessageCollected(int index) override;
  void ClearList() { m_frames.clear(); }

  void OpenInbox() override { OpenInboxAt(0); }
  [[nodiscard]] bool IsInboxScreen(const UIScreen& screen) const override;

 private:
  /// None for a letter whose gifts are not all of this content or cannot all be granted in it.
  [[nodiscard]] std::optional<MessageGiftFrame> TryBuildMessageFrame(const veltrane::Message& message) const;
  [[nodiscard]] bool BelongsToContent(const cranwork::IStaticData& data) const;
  /// Each reward among its gifts finds something to give in this content; the main game's trunk finds no cards in an
  /// event, so its letter waits for the main game.
  [[nodiscard]] bool CanBeGrantedHere(const MessageGiftFrame& frame) const;
  void OnMessagesReceived(const std::vector<veltrane::Message>& messages);
  void OpenInboxAt(int index);
  void ResumeCollect();
  /// Grants the gifts and records the message as granted, in one write.
  [[nodiscard]] MessageGiftGrant Grant(const MessageGiftFrame& frame);
  [[nodiscard]] std::vector<std::string> GrantedIds() const;
  [[nodiscard]] std::vector<veltrane::Message> CollectsUnderWay() const;
  void SetCollectsUnderWay(std::vector<veltrane::Message> collects, bool forceSerialize = false);
  void EndCollect(const std::string& messageId);

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<ScreenManager> m_screens{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  Injected<ITutorialManager> m_tutorials{this};
  Injected<PrefsManager> m_prefs{this};

  std::vector<MessageGiftFrame> m_frames;
  std::vector<veltrane::Message> m_messages;
  int m_automaticDisplayIndex = -1;
  /// The collects sent and not yet answered.
  int m_collecting = 0;
  Lifetime m_waitingForTutorial;
  Lifetime m_lifetime;
};

}  // namespace qf::game
