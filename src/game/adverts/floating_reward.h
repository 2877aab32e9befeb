#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "engine/motion/tween.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
class Button;
class SignalBus;
}  // namespace qf

namespace qf::cranwork {
class Content;
class ILoaderService;
class IStaticDataManager;
class Reward;
}  // namespace qf::cranwork

namespace qf::game {

class AnalyticsExtensions;
class ContentResourcesManager;
class CurrencyService;
class FloatingTextService;
class OverTheTown;
class PardelCamera;
class PrefsManager;
class ScreenManager;
class ServerClock;
class SettingsManager;
class WorldGenerator;

/// One row of a table of the floating reward. A row without a reward has weight 0.
struct FloatingRewardData {
  float weight = 0;
  float multiplier = 1;
  std::shared_ptr<cranwork::Reward> reward;
};

/// The row that a draw from 0 up to the total weight picks; none for an empty table or weights that are all 0.
[[nodiscard]] const FloatingRewardData* PickFloatingReward(const std::vector<FloatingRewardData>& table, float draw);
[[nodiscard]] float TotalWeight(const std::vector<FloatingRewardData>& table);
/// A weight draw for `total` from a uniform `unit` in [0, 1): always below the total, which a float product may reach.
[[nodiscard]] float DrawBelowTotal(double unit, float total);

/// What the settings and the data offer of the floating reward in the running content.
struct FloatingRewardOffer {
  /// Seconds between flights.
  float minTime = 0;
  float maxTime = 0;
  /// In percent.
  float adChance = 0;
  float paidChance = 0;
  /// Hard currency; none of the paid table below 1.
  int paidCost = 0;
  std::vector<FloatingRewardData> rewards;
  std::vector<FloatingRewardData> paidRewards;
};

/// Reads the floating reward's offer, for the controller as it is created.
class FloatingRewardTerms final : public Injectable {
 public:
  using Injectable::Injectable;

  /// Switched on, in a content that has it, from its stage on.
  [[nodiscard]] bool IsUnlocked() const;
  [[nodiscard]] FloatingRewardOffer Read() const;

 private:
  [[nodiscard]] std::vector<FloatingRewardData> ReadTable(bool paid) const;
  [[nodiscard]] std::shared_ptr<cranwork::Reward> RowReward(const std::string& rewardIdKey) const;

  Injected<SettingsManager> m_settingsReader{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ContentResourcesManager> m_contentResources{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  Injected<cranwork::ILoaderService> m_loader{this};
};

/// The flying object: it crosses the town bobbing, and can be tapped until it leaves.
class FloatingRewardPointer final : public Component {
 public:
  void Describe(Fields& f) override;

  void Setup(std::function<void()> onClick, std::function<void()> onComplete);
  void Show(Vec2 from, Vec2 to);
  /// After a tap: it hurries on out of the town.
  void Hide();
  void Pause();
  void Resume();
  void Stop();

  [[nodiscard]] bool IsPlaying() const { return m_isPlaying; }
  [[nodiscard]] bool IsPaused() const { return m_isPaused; }
  /// Flying, and not yet caught.
  [[nodiscard]] bool IsTappable() const;
  /// Below the object while it flies; left in the town after a catch, until the next flight.
  [[nodiscard]] Node* trail() const { return m_gfxTrail.get(); }

  /// Seconds to cross the town, height of the bob and seconds of one bob; the next flight takes new ones.
  [[nodiscard]] float duration() const { return m_duration; }
  [[nodiscard]] float amplitude() const { return m_amplitude; }
  [[nodiscard]] float interval() const { return m_interval; }
  void SetMotion(float duration, float amplitude, float interval);

 private:
  void OnCreated() override;
  void OnShowComplete();
  void OnHideComplete();
  void KillTweens();
  void SetTweensPaused(bool paused);
  void DetachTrail();

  float m_duration = 6;
  float m_amplitude = 0.5f;
  float m_interval = 2;
  Handle<Button> m_button;
  Handle<Node> m_gfxTrail;

  std::function<void()> m_onClickCallback;
  std::function<void()> m_onComplete;
  bool m_isPlaying = false;
  bool m_isPaused = false;
  Vec2 m_initialScale{1, 1};
  Vec2 m_initialTrailPosition;
  Vec2 m_initialTrailScale{1, 1};
  Vec2 m_from;
  Vec2 m_to;
  Vec2 m_direction;
  std::vector<Tween> m_tweens;
};

/// Launches the floating reward over the town at random times, and pays what a tap on it wins: at once, or through
/// the multiply-reward screen. The next flight's time is in the save, and is drawn again in the write that pays.
class FloatingRewardController final : public Component {
 public:
  static constexpr int UPDATE_FRAME_INTERVAL = 20;
  static constexpr const char* MAIN_CURRENT_STAGE_INDEX_KEY = "main_current_stage_index";
  static constexpr const char* MULTIPLY_REWARD_SCREEN_TITLE_KEY = "screen.multiply_reward_screen.hoverboard_title";
  /// In milliseconds since 1970, as every stamp of the save, rather than as a date text of the device's culture.
  static constexpr const char* kCollectNextTimeKey = "hoverboard_collect_next_time";

  void Describe(Fields& f) override;

  void SetFloatingRewardActive(bool value);
  [[nodiscard]] FloatingRewardPointer* floatingRewardPointer() const { return m_floatingRewardPointer.get(); }
  [[nodiscard]] bool IsFeatureUnlocked() const { return m_featureUnlocked; }
  [[nodiscard]] Millis CollectNextTime() const { return m_collectNextTime; }
  /// Sends it over the town now, when the camera shows a block that it can cross.
  void ShowFloatingReward();

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override { m_whileEnabled.End(); }
  void OnFrame() override;

  [[nodiscard]] bool MayDisturbTheWorld() const;
  void SetCollectNextTime(bool withPay = false);
  void OnClickFloatingReward();
  void OnFlightEnded();
  void Hide();

  TemplateRef m_floatingRewardPointerTemplate;
  Handle<WorldGenerator> m_worldGenerator;
  Handle<PardelCamera> m_pardelCamera;

  Handle<FloatingRewardPointer> m_floatingRewardPointer;
  std::vector<FloatingRewardData> m_possiblesRewards;
  std::vector<FloatingRewardData> m_possiblePaidRewards;
  Millis m_collectNextTime = 0;
  /// Drawn already by the pay of this flight.
  bool m_nextTimeDrawn = false;
  float m_collectMinTime = 0;
  float m_collectMaxTime = 0;
  float m_adChance = 0;
  float m_paidChance = 0;
  int m_paidRewardCost = 0;
  bool m_featureUnlocked = false;
  std::int64_t m_nextUpdateFrame = 0;

  Injected<CurrencyService> m_currencyService{this};
  Injected<OverTheTown> m_overTheTown{this};
  Injected<ScreenManager> m_screens{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<cranwork::Content> m_content{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<ServerClock> m_serverClock{this};
  Lifetime m_whileEnabled;
};

}  // namespace qf::game
