#pragma once

#include <string>

#include "game/ui/effects/explosion_manager.h"

namespace qf::cranwork {
struct CurrencyData;
class CurrencyManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CurrencyService;
class UICurrency;

/// Marks, in a scene's template, where one kind of currency flies to: "idle_currency", "soft_currency",
/// "hard_currency", "characters", "generators", "store", or "default" for all others.
class ExplosionDestination final : public Installer {
 public:
  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  [[nodiscard]] Node& target() const { return m_target ? *m_target : node(); }
  /// The counter on its node, if there is one.
  [[nodiscard]] UICurrency* counter() const;

 private:
  std::string m_kind;
  Handle<Node> m_target;
};

/// Flies what has been won to its counter or its tab, with its sounds.
class UIExplosionService final : public Injectable {
 public:
  static constexpr std::string_view EXPLOSION_STRATEGY_GENERATORS_KEY = "generators";
  static constexpr std::string_view EXPLOSION_STRATEGY_CHARACTERS_KEY = "characters";
  static constexpr std::string_view EXPLOSION_STRATEGY_STORE_KEY = "store";
  static constexpr std::string_view kDefaultKey = "default";

  using Injectable::Injectable;

  /// For an amount that has just been granted: its counter leaves it out until the first icon lands. One icon for
  /// each unit, from 1 to 10. The origin may be in the town or on the interface; `target` replaces the usual one.
  void DoCurrencyExplosion(const std::string& currencyId, const Node& origin, double amount,
                           ExplosionCallbacks callbacks = {}, Node* target = nullptr);
  void DoCurrencyExplosion(const std::string& currencyId, Vec2 screenPoint, double amount,
                           ExplosionCallbacks callbacks = {}, Node* target = nullptr);

  /// One icon for each whole unit, to that target, and no counter is held back.
  void DoEventMilestoneCurrencyExplosion(const std::string& currencyId, const Node& origin, Node& target, double amount,
                                         std::function<void()> onFinished = {});

 private:
  [[nodiscard]] std::string_view KindOf(const cranwork::CurrencyData& currency) const;
  void Fly(const cranwork::CurrencyData& currency, Vec2 screenPoint, Node* target, int count,
           ExplosionCallbacks callbacks);

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<ExplosionManager> m_explosionManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<CurrencyService> m_currencyService{this};
  int m_calls = 0;
};

}  // namespace qf::game
