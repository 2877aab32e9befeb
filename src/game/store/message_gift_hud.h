#pragma once

#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
}  // namespace qf

namespace qf::game {

class AssetService;
class AudioManager;
class IMessageGiftManager;
class ScreenManager;

/// The HUD's icon of the inbox, shown while a message is left to collect, with the gift's picture while one of them
/// carries a gift.
class MessageGiftHUD final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;
  void Update();

  Handle<Button> m_button;
  Handle<Image> m_icon;
  std::vector<std::string> m_soundEvents;
  std::string m_messageSpriteName;
  std::string m_giftSpriteName;
  /// Only while something is left to collect.
  Lifetime m_requestResponses;
  bool m_listening = false;
  Injected<IMessageGiftManager> m_manager{this};
  Injected<ScreenManager> m_screens{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
