#pragma once

#include <functional>
#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class CurrencyService;
class I18N;
class IAdvertiseManager;
class LoadingButton;

struct BonusVideoAdScreenData {
  int amount = 0;
  Action dontWatchCallback;
  Action watchCallback;
};

class BonusVideoAdScreenController final : public ScreenController<BonusVideoAdScreenData> {
 public:
  using ScreenController::ScreenController;

  /// "x3".
  [[nodiscard]] std::string AmountText() const;
  void DontWatch() const;
  void Watch() const;
};

/// The offer of the bonus advert: acorns for an advert. It only reports the choice; the offer's owner pays. The watch
/// button waits for an advert to be ready, a subscriber's too, and gives up at the time-out all the same.
class BonusVideoAdScreen final : public UIScreenWith<BonusVideoAdScreenController> {
 public:
  /// The watch button's text for a player who watches adverts, and for one who may skip them.
  static constexpr const char* kWatchKey = "screen.bonus_video_ad.watch";
  static constexpr const char* kSkipKey = "button.skip_ad";

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;

  Handle<Button> m_dontWatchButton;
  Handle<LoadingButton> m_watchButton;
  Handle<Text> m_amountText;
  Handle<Image> m_currencyImage;
  Handle<Text> m_watchText;

  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
