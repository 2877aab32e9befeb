/*
 * Buttons and links that lead out of the game or to the nickname editor. Each component subscribes
 * to its clicks in `OnCreated` and gathers addresses, device details and texts at the time of the
 * click, so later changes are picked up. Support requests carry details of the device and build,
 * encoded to fit into a URL.
 */
#include "game/ui/widgets/link_buttons.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/net/url.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/ui/loading/build_information.h"
#include "game/ui/screens/ui_screen.h"
#include "game/ui/widgets/buttons.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {

void UIUrlOpenButton::Describe(Fields& f) {
  f("m_url", m_url);
  f("m_urlButtonSound", m_urlButtonSound);
}

void UIUrlOpenButton::OnCreated() {
  OnOwnClick(*this, [this] {
    // The suffix is virtual and is asked for on each click, so a subclass can add current values
    // and `SetUrl` works after creation.
    app().device().OpenUrl(m_url + UrlSuffix());
    m_audioManager->PostEvent(m_urlButtonSound);
  });
}

std::string UISupportUrlOpenButton::UrlSuffix() const {
  const Device& device = app().device();
  const auto& player = container().Resolve<veltrane::VeltraneSDK>().player().player();
  // With no player loaded the id is left empty, and the form still opens with the device id.
  const std::string user = Format("DeviceID: {0} | PlayerID: {1}", device.id(), player ? player->playerId : "");
  // The form knows the last parameter as it is spelt.
  return Format("userId={0}&contentBucket={1}{2}&gameVersion={3}&deviceModel={4}&devicePlataform={5}",
                PercentEncode(user), PercentEncode(ContentBucket(app())), ABGroupToDisplay(container(), true),
                PercentEncode(device.version()), PercentEncode(device.model()),
                PercentEncode(device.operatingSystem()));
}

void OpenSupportMail(Container& container, std::string_view address) {
  Device& device = container.app().device();
  const std::string body = Format(
      "Describe your problem here: \n\n\n\n-- Information for support team (DO NOT REMOVE!) --\n"
      "   - Device id: {0}\n   - Version: {1} @ {2}{3}\n   - Model & Platform: {4} & {5}",
      device.id(), device.version(), ContentBucket(container.app()), ABGroupToDisplay(container, true), device.model(),
      device.operatingSystem());
  // The body holds line breaks and an ampersand, which unencoded would break the address or end
  // the parameter early.
  device.OpenUrl(Format("mailto:{0}?subject={1}&body={2}", address, PercentEncode("[SUPPORT] Quillfens Game"),
                        PercentEncode(body)));
}

void UISupportMailButton::OnCreated() {
  OnOwnClick(*this, [this] { OpenSupportMail(container(), m_address); });
}

void UICopyDeviceIdToClipboardButton::OnCreated() {
  OnOwnClick(*this, [this] {
    app().device().SetClipboard(app().device().id());
    app().signalBus().Fire(FloatingTextRequest{m_i18n->Get("floating_text.id_copied_to_clipboard")});
    m_audioManager->PostEvent(m_event);
  });
}

void UISetNicknameButton::OnCreated() {
  // Without a bound editor the button switches itself off and never subscribes, so the click
  // handler can use `m_editor` untested.
  if (!m_editor) return node().SetActive(false);
  OnOwnClick(*this, [this] {
    m_editor->OpenToChangeNickname();
    // A button that stands outside any screen still opens the editor, with nothing to hide.
    if (auto* screen = node().FindInParents<UIScreen>()) screen->Hide();
    m_audioManager->PostEvent(m_event);
  });
}

void RichTextHyperlink::OnCreated() {
  TextLinks::OnCreated();
  lifetime() += onLink().Subscribe([this](const std::string& id) {
    // A link's id doubles as its address. Any other id is logged and not opened.
    if (!IsWebUrl(id)) return LogError("{0} isn't a valid URL!", id);
    app().device().OpenUrl(id);
  });
}

}  // namespace qf::game
