#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class CurrencyManager;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class GachaService;
class I18N;
class IImageDownloader;
class IMessageGiftManager;
class ImageURLView;
class LoadingButton;
class ScreenManager;
class UIExplosionService;
class UIUrlOpenButton;
struct MessageGiftFrame;
struct MessageGiftGrant;
struct OnMessageRequestResponseSignal;

struct MessageGiftScreenData {
  int starterIndex = 0;
};

class MessageGiftScreenController final : public ScreenController<MessageGiftScreenData> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] std::vector<MessageGiftFrame>& AllMessagesGiftFrames() const;
  /// None outside the list.
  [[nodiscard]] MessageGiftFrame* GetCurrentMessage(int index) const;
  /// What the entry grants, as cards and trunks; nothing for one collected.
  void PopulateGifts(Node& parent, int index) const;
  void CollectMessage(int index);
  void RemoveMessageFromCache(int index) const;
  void TryReapearScreen(int index) const;

  bool IsServerRequestDone = false;

 private:
  Injected<IMessageGiftManager> m_manager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
};

/// The inbox: one message at a time, with its picture, its link and its gifts. Paging past a message, or collecting
/// it, confirms it to the back end; its gifts are granted on the answer, and fly or open here afterwards. The
/// messages' texts are shown as they are written, never read as markup.
class MessageGiftScreen final : public UIScreenWith<MessageGiftScreenController> {
 public:
  void Describe(Fields& f) override;

  void PlayMessageCollectedSound();
  void PlayCollectSound();

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void Populate() override;
  void OnBeforeHide() override;

  void Refresh();
  void UpdateArrows();
  void FillTexts();
  void ShowGifts();
  void CollectAndMove(int transition);
  void OnResponse(const OnMessageRequestResponseSignal& signal);
  void ClaimGifts();
  /// One trunk after another, then the inbox again at that index.
  void ShowTrunks(std::shared_ptr<const MessageGiftGrant> grant, std::size_t next, int reopenAt);
  void Move();

  Handle<Text> m_title;
  Handle<Text> m_message;
  Handle<Node> m_giftContent;
  Handle<LoadingButton> m_collectButton;
  Handle<Node> m_textMessageContainer;
  Handle<Node> m_giftContainer;
  Handle<LoadingButton> m_leftArrow;
  Handle<LoadingButton> m_rightArrow;
  Handle<Node> m_leftArrowImage;
  Handle<Node> m_rightArrowImage;
  Handle<Text> m_rightButtonText;
  Handle<UIUrlOpenButton> m_linkButton;
  Handle<ImageURLView> m_imageView;
  std::string m_noMessageKey;
  std::string m_defaultTitleKey;
  std::string m_collectSound;

  int m_currentIndex = 0;
  int m_lastTransition = 1;
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<GachaService> m_gachaService{this};
  Injected<IImageDownloader> m_imageDownloader{this};
};

}  // namespace qf::game
