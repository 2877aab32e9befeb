#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class AudioManager;
class I18N;
class StoreItem;

struct ConfirmPurchaseScreenData {
  std::shared_ptr<StoreItem> storeItem;
  /// After the screen has begun to hide.
  Action onConfirm;
  Action onCancel;
};

/// Reads what an item gives and costs for the confirmation screens.
class ConfirmPurchaseScreenController final : public ScreenController<ConfirmPurchaseScreenData> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] StoreItem& storeItem() const { return *data().storeItem; }
  [[nodiscard]] std::string GetTitleText() const;
  [[nodiscard]] SpriteRef DisplayableRequirementIcon() const;
  [[nodiscard]] std::string DisplayableRequirementAmount() const;
};

/// Asks before the store spends pearls. The price stands on the confirm button, which tutorials point at.
class ConfirmPurchaseScreen : public UIScreenWith<ConfirmPurchaseScreenController> {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Button& ConfirmButton() const;

 protected:
  /// The price on the confirm button; an empty sprite hides its icon.
  void SetConfirm(const SpriteRef& icon, std::string_view text);

 private:
  void OnInit() override;
  void OnConfirmButtonClicked();
  void OnCancelButtonClicked();

  Handle<Button> m_confirmButton;
  Handle<Button> m_cancelButton;
  Handle<Text> m_confirmText;
  Handle<Image> m_confirmCurrencyIcon;
  /// On confirm, and on cancel.
  std::vector<std::string> m_soundEvents;
  Injected<AudioManager> m_audioManager{this};
};

/// A pack of acorns.
class ConfirmSoftCurrencyPurchaseScreen final : public ConfirmPurchaseScreen {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;

  Handle<Text> m_itemTitleText;
  Handle<Image> m_itemIcon;
  Handle<Text> m_itemAmountText;
};

/// Buying a time skip, or using one already held, which costs nothing.
class ConfirmTimeSkipPurchaseScreen final : public ConfirmPurchaseScreen {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;

  Handle<Text> m_itemTitleText;
  Handle<Image> m_itemIcon;
  Handle<Text> m_currencyValueText;
  Injected<I18N> m_i18n{this};
};

/// A trunk, or opening the timed trunk before its time.
class ConfirmGachaPurchaseScreen final : public ConfirmPurchaseScreen {
 public:
  static constexpr std::string_view kTimedGachaResource = "gacha_timed";

  void Describe(Fields& f) override;

 private:
  void Populate() override;

  Handle<Text> m_titleText;
  Handle<Image> m_itemContainerBackground;
  Handle<Image> m_itemTitleBackground;
  Handle<Image> m_packIcon;
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
