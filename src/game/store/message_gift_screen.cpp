/*
 * Draws the gift inbox one letter at a time and claims its gifts, working on the list that the
 * message gift manager owns. A click sets the buttons waiting and sends the letter's confirmation
 * through the controller; the answer comes back as a signal, on which the screen shows what was
 * granted and pages on. When currencies fly or trunks open, the letter leaves the list, the screen
 * hides, and the inbox opens again once those are over. The current index and the last direction
 * carry the state between a click and its answer.
 */
#include "game/store/message_gift_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/net/url.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/rewards/gacha_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/store/message_gift_manager.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/cards/gacha_view.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/image_url_view.h"
#include "game/ui/widgets/link_buttons.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

/// Once the celebrations that the gifts started have been shown, when the index is still in the list.
void ReopenInbox(Container& container, int index) {
  auto& screens = container.Resolve<ScreenManager>();
  auto& inbox = container.Resolve<IMessageGiftManager>();
  // The index is checked after the wait, not before it, because the list may have changed
  // meanwhile. An index equal to the size, which ClaimGifts passes when no letter follows, leaves
  // the inbox closed.
  container.Resolve<Routiner>().WaitUntil(
      [&screens] { return !screens.AnyScreenShown(); },
      [&screens, &inbox, index] {
        if (index >= 0 && index < static_cast<int>(inbox.AllMessagesFormatted().size()))
          screens.Open<MessageGiftScreen>({.starterIndex = index});
      });
}

}  // namespace

std::vector<MessageGiftFrame>& MessageGiftScreenController::AllMessagesGiftFrames() const {
  return m_manager->AllMessagesFormatted();
}

// The pointer goes into the manager's vector, so it holds only until an entry is added or erased.
// Callers fetch it again by index instead of keeping it.
MessageGiftFrame* MessageGiftScreenController::GetCurrentMessage(int index) const {
  auto& frames = AllMessagesGiftFrames();
  return index >= 0 && index < static_cast<int>(frames.size()) ? &frames[index] : nullptr;
}

// Shows what a claim grants: currency gifts of an amount above 0, a reward's first amount of the roll that the entry
// keeps, and a trunk gift as many times as it opens.
void MessageGiftScreenController::PopulateGifts(Node& parent, int index) const {
  const MessageGiftFrame* frame = GetCurrentMessage(index);
  // A collected entry adds no children, and ShowGifts takes that as a letter without gifts and
  // offers the right arrow instead of the collect button.
  if (!frame || frame->Collected) return;
  const auto card = [&](const std::string& currencyId, std::string amount) {
    if (auto currency = m_currencyManager->GetCurrency(currencyId)) {
      CardView::Create(
          parent, CardViewType::Medium,
          {.currency = std::move(currency), .amountWon = std::move(amount), .color = CardViewColor::FORCE_COLOR});
    }
  };
  for (const veltrane::Gift& gift : frame->CurrencyGift) {
    if (gift.amount > 0) card(gift.giftableId, Format("x{0}", gift.amount));
  }
  for (const cranwork::CurrencyAmount& roll : frame->RewardRolls)
    card(roll.currencyId, "x" + ToDisplayableString(roll.currencyAmount, true));
  for (const veltrane::Gift& gift : frame->GachaGift) {
    const auto reward = m_rewardManager->GetReward(gift.giftableId);
    // A gift whose reward is unknown, or is not a trunk reward, gives null here and adds nothing.
    const auto* data = reward ? dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData()) : nullptr;
    if (data) {
      // A trunk gift opens one trunk, whatever its amount, and says so.
      GachaView::Create(parent, {data->_resource, Format("x{0}", 1)});
    }
  }
}

void MessageGiftScreenController::CollectMessage(int index) {
  const MessageGiftFrame* frame = GetCurrentMessage(index);
  if (frame && !frame->Collected) {
    m_manager->ConfirmMessageCollected(index);
  } else {
    // No request goes out on this path, so no answer would ever set the flag, and a button waiting
    // on it would go on waiting.
    IsServerRequestDone = true;
  }
}

void MessageGiftScreenController::RemoveMessageFromCache(int index) const {
  auto& frames = m_manager->AllMessagesFormatted();
  auto& messages = m_manager->AllMessages();
  if (index >= 0 && index < static_cast<int>(frames.size())) frames.erase(frames.begin() + index);
  if (index >= 0 && index < static_cast<int>(messages.size())) messages.erase(messages.begin() + index);
}

void MessageGiftScreenController::TryReapearScreen(int index) const { ReopenInbox(container(), index); }

void MessageGiftScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_message", m_message);
  f("m_giftContent", m_giftContent);
  f("m_collectButton", m_collectButton);
  f("m_textMessageContainer", m_textMessageContainer);
  f("m_giftContainer", m_giftContainer);
  f("m_leftArrow", m_leftArrow);
  f("m_rightArrow", m_rightArrow);
  f("m_leftArrowImage", m_leftArrowImage);
  f("m_rightArrowImage", m_rightArrowImage);
  f("m_rightButtonText", m_rightButtonText);
  f("m_linkButton", m_linkButton);
  f("m_imageView", m_imageView);
  f("m_noMessageKey", m_noMessageKey);
  f("m_defaultTitleKey", m_defaultTitleKey);
  f("m_collectSound", m_collectSound);
}

void MessageGiftScreen::PlayMessageCollectedSound() {
  if (!m_collectSound.empty()) m_audioManager->PostEvent(m_collectSound);
}

void MessageGiftScreen::PlayCollectSound() { m_audioManager->PostEvent(m_collectSound); }

// The arrows collect as well as page: leaving an uncollected letter in either direction confirms
// it first. The collect button goes forward, as the right arrow does.
void MessageGiftScreen::OnInit() {
  OnClick(m_leftArrow->button(), [this] { CollectAndMove(-1); });
  OnClick(m_rightArrow->button(), [this] { CollectAndMove(+1); });
  OnClick(m_collectButton->button(), [this] { CollectAndMove(+1); });
}

void MessageGiftScreen::OnBeforeShow() {
  // Held in whileShown() and subscribed anew at each show, unlike the clicks, which are hooked
  // once in OnInit.
  whileShown() += app().signalBus().Subscribe<OnMessageRequestResponseSignal>(
      [this](const OnMessageRequestResponseSignal& signal) { OnResponse(signal); });
}

// The screen is filled before `OnBeforeShow`: a show takes the letter that it was opened at here, so that the letter
// drawn is the one that its buttons collect. A refresh of the screen that is shown keeps the letter paged to.
void MessageGiftScreen::Populate() {
  if (!IsShown()) m_currentIndex = data().starterIndex;
  Refresh();
}

// Undoes what the last letter switched off. FillTexts returns early when there is no letter,
// without touching the text container, so a container hidden for a letter without text would
// otherwise carry over into the next show.
void MessageGiftScreen::OnBeforeHide() {
  m_giftContainer->SetActive(true);
  m_textMessageContainer->SetActive(true);
}

void MessageGiftScreen::Refresh() {
  // Cleared for each letter drawn: left true from the last answer, it would end the next waiting
  // animation at once.
  controller().IsServerRequestDone = false;
  UpdateArrows();
  FillTexts();
  ShowGifts();
}

void MessageGiftScreen::UpdateArrows() {
  // The cast to int matters for an empty list: count - 1 is then -1 and "more" is false, where an
  // unsigned size would wrap round to a huge number.
  const int count = static_cast<int>(controller().AllMessagesGiftFrames().size());
  m_leftArrow->node().SetActive(m_currentIndex > 0);
  // On the last letter the right button swaps its arrow for a text, since a click there closes the
  // inbox. With 3 letters, index 1 still shows the arrow and index 2 shows the text.
  const bool more = m_currentIndex < count - 1;
  m_rightArrowImage->SetActive(more);
  m_rightButtonText->node().SetActive(!more);
}

void MessageGiftScreen::FillTexts() {
  const MessageGiftFrame* frame = controller().GetCurrentMessage(m_currentIndex);
  if (!frame) {
    m_message->SetText(m_i18n->Get(m_noMessageKey));
    m_imageView->node().SetActive(false);
    m_linkButton->node().SetActive(false);
    return;
  }
  const veltrane::Message& message = frame->CurrentMessage;
  // The back end's words are shown as written: the texts of this template take no markup.
  m_message->SetText(message.msg);
  m_title->SetText(message.title.empty() ? m_i18n->Get(m_defaultTitleKey) : message.title);
  m_textMessageContainer->SetActive(!message.msg.empty());

  m_imageView->node().SetActive(!message.imageUrl.empty());
  if (!message.imageUrl.empty()) {
    // A picture fetched earlier in the entry's life is reused, so paging back to a letter does not
    // download it again.
    if (frame->ImageDownloaded) {
      m_imageView->SetImage(frame->ImageDownloaded);
    } else {
      // Drops the download under way before the next one starts, as the player may have paged on
      // before it ended.
      m_imageDownloader->ResetDownloadImageDataRoutine();
      auto& frames = controller().AllMessagesGiftFrames();
      m_imageView->DownloadAndSetImage(
          message.imageUrl,
          [&frames, id = message.id](const SpriteRef& sprite) {
            for (MessageGiftFrame& entry : frames) {
              if (entry.CurrentMessage.id == id && sprite) entry.ImageDownloaded = sprite;
            }
          },
          nullptr);
    }
  }
  // Only a web address is opened.
  const bool link = IsWebUrl(message.externalLink);
  m_linkButton->node().SetActive(link);
  if (link) m_linkButton->SetUrl(message.externalLink);
}

void MessageGiftScreen::ShowGifts() {
  m_giftContent->DestroyChildren();
  controller().PopulateGifts(*m_giftContent, m_currentIndex);
  // The children are counted a frame later, and destroyed ones are skipped, so that the last
  // letter's cards are not taken for this one's. What counts is what was drawn: a letter whose
  // only gift is a currency of amount 0 has no card and gets the right arrow.
  StartRoutine(After(NextFrame(), [this] {
    bool hasGifts = false;
    for (const Node* child : m_giftContent->children()) hasGifts = hasGifts || !child->isDestroyed();
    m_giftContainer->SetActive(hasGifts);
    m_collectButton->node().SetActive(hasGifts);
    m_rightArrow->node().SetActive(!hasGifts);
  }));
}

void MessageGiftScreen::CollectAndMove(int transition) {
  MessageGiftFrame* frame = controller().GetCurrentMessage(m_currentIndex);
  if (!frame) return Hide();
  // Kept in a member because the move happens only when the answer arrives, long after this call
  // has returned.
  m_lastTransition = transition;
  if (frame->Collected) return Move();
  // The buttons start waiting before the request is sent, so the answer finds them in that state.
  // Hidden ones are passed over, and the right button's text makes way for the animation.
  for (LoadingButton* button : {m_collectButton.get(), m_leftArrow.get(), m_rightArrow.get()}) {
    if (!button || !button->node().isActive()) continue;
    if (button == m_rightArrow.get()) m_rightButtonText->node().SetActive(false);
    button->TryWaitingAnimation([this] { return controller().IsServerRequestDone; }, 0, nullptr);
  }
  controller().CollectMessage(m_currentIndex);
}

void MessageGiftScreen::OnResponse(const OnMessageRequestResponseSignal& signal) {
  controller().IsServerRequestDone = true;
  // The success flag is copied, since the signal is only a reference and the routine runs a frame
  // later.
  StartRoutine(After(NextFrame(), [this, success = signal.IsSuccess] {
    for (LoadingButton* button : {m_collectButton.get(), m_leftArrow.get(), m_rightArrow.get()}) {
      if (button) button->ResetTweenerRoutiner();
    }
    // On failure the letter stays current and uncollected, so the player can try again;
    // UpdateArrows brings back the text that CollectAndMove hid on the right button.
    if (!success) return UpdateArrows();
    ClaimGifts();
    Move();
  }));
}

void MessageGiftScreen::ClaimGifts() {
  MessageGiftFrame* frame = controller().GetCurrentMessage(m_currentIndex);
  if (!frame || !frame->Granted) return UpdateArrows();
  // The grant is moved out of the entry before the entry is erased, and shared because the flights
  // and the trunks read it after this method has returned. The reset makes sure that it is shown
  // once.
  auto grant = std::make_shared<const MessageGiftGrant>(std::move(*frame->Granted));
  frame->Granted.reset();
  PlayMessageCollectedSound();
  m_giftContent->DestroyChildren();
  // With only reward gifts nothing flies or opens, so the letter stays in the list and the Move
  // that follows in OnResponse pages on from it.
  if (grant->currencies.empty() && grant->trunks.empty()) return UpdateArrows();

  // The trunks hold input off until the last has been shown; each path below turns it on again.
  if (!grant->trunks.empty()) app().input().SetEnabled(false);
  const Vec2 origin = ScreenPoint(node());
  // From here on "frame" points at an erased element and must not be used.
  controller().RemoveMessageFromCache(m_currentIndex);
  // Erasing moved the later letters down by one, so the index steps back to let a forward move
  // land on the next letter. With 3 letters and the first collected, 2 remain, the index goes from
  // 0 to -1, and -1 + 1 reopens at 0, the old second letter. With the last collected, 1 + 1 gives
  // 2, the size, and the inbox stays closed.
  --m_currentIndex;
  const int reopenAt =
      std::clamp(m_currentIndex + m_lastTransition, 0, static_cast<int>(controller().AllMessagesGiftFrames().size()));
  auto afterFlights = [this, grant, reopenAt] {
    if (grant->trunks.empty()) return controller().TryReapearScreen(reopenAt);
    ShowTrunks(grant, 0, reopenAt);
  };
  if (grant->currencies.empty()) {
    afterFlights();
  } else {
    // Shared by the callbacks of all flights, so that only the last to finish goes on: with two
    // currencies it goes from 2 to 1 to 0.
    auto left = std::make_shared<std::size_t>(grant->currencies.size());
    for (const auto& [currencyId, amount] : grant->currencies) {
      m_explosions->DoCurrencyExplosion(currencyId, origin, amount, {.onFinished = [left, afterFlights] {
                                          if (--*left == 0) afterFlights();
                                        }});
    }
  }
  Hide();
}

void MessageGiftScreen::ShowTrunks(std::shared_ptr<const MessageGiftGrant> grant, std::size_t next, int reopenAt) {
  // Input held off during the currency flights comes back before the first trunk opens.
  app().input().SetEnabled(true);
  auto& gachaService = *m_gachaService;
  Container& scene = container();
  // The screen may be hidden by now, so each step holds only what outlives it.
  auto step = std::make_shared<std::function<void(std::size_t)>>();
  *step = [&gachaService, &scene, grant, reopenAt, weak = std::weak_ptr(step)](std::size_t index) {
    if (index >= grant->trunks.size()) return ReopenInbox(scene, reopenAt);
    const auto& trunk = grant->trunks[index];
    // The roll was already granted, so a reroll is refused: it would show something other than
    // what the player received.
    gachaService.ShowTrunk({.gachaResource = trunk.resource,
                            .currenciesGiven = trunk.roll,
                            .reward = trunk.reward,
                            .canReroll = false,
                            .onFinish = [again = weak.lock(), index] {
                              if (again) (*again)(index + 1);
                            }});
  };
  (*step)(next);
}

void MessageGiftScreen::Move() {
  const int count = static_cast<int>(controller().AllMessagesGiftFrames().size());
  // The upper bound is the count itself, one past the last letter, and stands for closing: with 3
  // letters, index 2 moved by +1 gives 3 and hides the screen.
  m_currentIndex = std::clamp(m_currentIndex + m_lastTransition, 0, count);
  if (m_currentIndex == count) {
    StartRoutine(After(NextFrame(), [this] { Hide(); }));
  } else if (IsShown()) {
    Refresh();
  }
}

}  // namespace qf::game
