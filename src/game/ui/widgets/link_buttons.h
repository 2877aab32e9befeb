#pragma once

#include <string>

#include "engine/ui/text_links.h"

// Each of the buttons stands on the node of its `Button`. The addresses are in the style sheet "addresses".
namespace qf::game {

class AudioManager;
class I18N;

class UIUrlOpenButton : public Component {
 public:
  void Describe(Fields& f) override;

  void SetUrl(std::string url) { m_url = std::move(url); }

 private:
  void OnCreated() override;
  [[nodiscard]] virtual std::string UrlSuffix() const { return {}; }

  std::string m_url;
  std::string m_urlButtonSound;
  Injected<AudioManager> m_audioManager{this};
};

/// Opens the help desk's form with the player's details filled in, so its address must end where parameters follow.
class UISupportUrlOpenButton final : public UIUrlOpenButton {
  [[nodiscard]] std::string UrlSuffix() const override;
};

/// Begins an e-mail to the support team, with what they need to know of the device.
void OpenSupportMail(Container& container, std::string_view address);

/// Opens `OpenSupportMail`.
class UISupportMailButton final : public Component {
 public:
  void Describe(Fields& f) override { f("m_address", m_address); }

 private:
  void OnCreated() override;

  std::string m_address;
};

/// A notice for the floating texts to show.
/// Sent by whoever shows a passing notice: `StoreManager`, `UIMenuButton`, the account screens and the copy button.
struct FloatingTextRequest {
  std::string text;
};

class UICopyDeviceIdToClipboardButton final : public Component {
 public:
  void Describe(Fields& f) override { f("m_event", m_event); }

 private:
  void OnCreated() override;

  std::string m_event;
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
};

/// Bound by the feature that owns the nickname screen.
class INicknameEditor {
 public:
  virtual ~INicknameEditor() = default;
  virtual void OpenToChangeNickname() = 0;
};

/// Trades the screen around it for the nickname screen. It is hidden where there is none.
class UISetNicknameButton final : public Component {
 public:
  void Describe(Fields& f) override { f("m_event", m_event); }

 private:
  void OnCreated() override;

  std::string m_event;
  Injected<INicknameEditor> m_editor{this};
  Injected<AudioManager> m_audioManager{this};
};

/// Opens the web addresses among the links of the text on its node.
class RichTextHyperlink final : public TextLinks {
  void OnCreated() override;
};

}  // namespace qf::game
