#pragma once

#include <optional>

#include "engine/render/sprite.h"
#include "game/rewards/gacha_service.h"

namespace qf::cranwork {
class Content;
struct CurrencyData;
class IStaticDataManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class AssetService;
class CurrencyService;
class I18N;
class SettingsManager;

/// What one opening of a trunk has given, and the ways to more: a reroll, an extra reward and the friends' bonus.
class GachaScreenController final : public ScreenController<GachaScreenData> {
 public:
  using Amounts = std::vector<cranwork::CurrencyAmount>;

  /// An entry as a list would show it.
  struct Line {
    SpriteRef icon;
    std::string name;
    std::string quantity;
  };

  static constexpr std::string_view kTimedTrunk = "gacha_timed";
  static constexpr const char* kAdvertPlacement = "gacha_extra_reward_video_ad";

  /// Throws for a roll without any entry.
  GachaScreenController(Container& container, GachaScreenData roll);

  [[nodiscard]] const std::string& GachaIcon() const { return data().gachaResource; }
  [[nodiscard]] bool IsTimedTrunk() const { return GachaIcon() == kTimedTrunk; }
  [[nodiscard]] const Amounts& CurrenciesGiven() const { return m_currenciesGiven; }
  /// Everything received, in the order of revealing.
  [[nodiscard]] const Amounts& AllCurrenciesGiven() const { return m_allCurrenciesGiven; }

  [[nodiscard]] bool CanReroll() const;
  /// Takes the roll back and grants another. The price is the screen's business.
  void RerollRewards();

  /// Until it has been calculated.
  [[nodiscard]] bool OffersExtraReward() const;
  [[nodiscard]] bool IsExtraRewardVisible() const;
  const Amounts& CalculateExtraReward();
  [[nodiscard]] Amounts ExtraCurrenciesGiven() const { return m_extraCurrenciesGiven.value_or(Amounts()); }
  void ClaimExtraReward();

  /// How many of that many friends earn a bonus.
  [[nodiscard]] int CountedFriends(int friends) const;
  /// Of soft currency, for each friend counted.
  [[nodiscard]] double RewardPerFriend() const;
  /// Answers the amount of soft currency.
  double ClaimFacebookExtraReward(int friends);
  [[nodiscard]] bool IsFacebookReward(std::size_t index) const { return m_facebookRewardIndex == index; }
  [[nodiscard]] const cranwork::CurrencyData& FBFriendsBonusCurrencyData() const;

  // For a view of the roll as a list.
  /// The roll's cards, and the rest of it.
  [[nodiscard]] Amounts UpgradeableCurrencies() const { return PartOfRoll(true); }
  [[nodiscard]] Amounts Currencies() const { return PartOfRoll(false); }
  [[nodiscard]] Line LineOf(const cranwork::CurrencyAmount& entry) const;
  /// The roll and then the extra reward, claimed or not.
  [[nodiscard]] Amounts GetAllCurrenciesGiven() const;
  /// One sum for each currency, in the order of first appearance.
  [[nodiscard]] static Amounts GetGroupedCurrenciesGiven(std::span<const cranwork::CurrencyAmount> amounts);

 private:
  [[nodiscard]] Amounts RollExtraReward();
  [[nodiscard]] Amounts PartOfRoll(bool cards) const;

  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<GachaService> m_gachaService{this};

  Amounts m_currenciesGiven;
  Amounts m_allCurrenciesGiven;
  std::optional<Amounts> m_extraCurrenciesGiven;
  std::optional<std::size_t> m_facebookRewardIndex;
};

}  // namespace qf::game
