#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/lifetime.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace qf {
class Application;
class Node;
}  // namespace qf

namespace qf::vendors {

struct Product;

/// Why the network could not show an advert.
struct AdvertError {
  int code = 0;
  std::string description;
};

/// What a placement pays, as the network knows it.
struct AdvertPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

/// The network of rewarded video adverts. Its events come on the main thread, in the order opened, impression,
/// rewarded (only for an advert watched to its end), closed; or else a single show failure.
class IRewardedAdverts {
 public:
  struct Events {
    std::function<void()> initialized;
    std::function<void(double revenue)> impression;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdvertPlacement&)> rewarded;
    std::function<void(const AdvertError&)> showFailed;
  };

  virtual ~IRewardedAdverts() = default;

  /// Replaces the events of an earlier call.
  virtual void Init(const std::string& appKey, const std::string& userId, Events events) = 0;
  [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
  /// An empty placement shows the default one.
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  [[nodiscard]] virtual AdvertPlacement GetPlacementInfo(const std::string& placement) const = 0;
};

/// Where the installs and the earnings of adverts are attributed.
class IAttribution {
 public:
  virtual ~IAttribution() = default;

  virtual void SetCustomUserId(const std::string& id) = 0;
  virtual void AdRevenue(const std::string& network, const std::string& currency, double revenue) = 0;
  /// A product bought in the store, at its price; a purchase restored is no new revenue.
  virtual void InAppPurchase(const Product& product, const std::vector<std::pair<std::string, std::string>>& attributes,
                             bool isRestored) = 0;
};

/// Shows our own short advert over whatever is on the screen, from the template "vendors/house_advert": a countdown,
/// after which it rewards, and a close button that ends it at any time. It loads for a second after `Init` and after
/// each advert.
class HouseAdverts final : public IRewardedAdverts {
 public:
  static constexpr const char* kTemplate = "vendors/house_advert";
  static constexpr double kLoadSeconds = 1;
  static constexpr int kAdvertSeconds = 5;
  /// What the advert says once it has paid, until it is closed.
  static constexpr const char* kEarnedText = "Reward earned!";
  /// The network's code for a show without an advert loaded.
  static constexpr int kNoFillError = 509;

  explicit HouseAdverts(Application& app) : m_app(app) {}

  void Init(const std::string& appKey, const std::string& userId, Events events) override;
  [[nodiscard]] bool IsRewardedVideoAvailable() const override { return m_loaded && !m_fails && !m_open; }
  void ShowRewardedVideo(const std::string& placement) override;
  [[nodiscard]] AdvertPlacement GetPlacementInfo(const std::string& placement) const override;

  /// For tests: every show fails with this until it is reset, and nothing counts as loaded meanwhile.
  void FailShows(std::optional<AdvertError> error) { m_fails = std::move(error); }
  /// Ends the advert as its close button would.
  void Close();

 private:
  Routine Load();
  Routine CountDown();
  void Raise(const std::function<void()>& event) const;

  Application& m_app;
  Events m_events;
  std::optional<AdvertError> m_fails;
  bool m_loaded = false;
  std::string m_placement;
  bool m_open = false;
  Handle<Node> m_advert;
  Lifetime m_showing;
  Lifetime m_lifetime;
};

/// Keeps what attribution is told in "attribution.json" in the data folder.
class LocalAttribution final : public IAttribution {
 public:
  explicit LocalAttribution(const Path& dataFolder) : m_file(dataFolder / "attribution.json") {}

  void SetCustomUserId(const std::string& id) override;
  void AdRevenue(const std::string& network, const std::string& currency, double revenue) override;
  void InAppPurchase(const Product& product, const std::vector<std::pair<std::string, std::string>>& attributes,
                     bool isRestored) override;

 private:
  void Store();

  Path m_file;
  std::string m_userId;
  double m_revenue = 0;
  int m_impressions = 0;
  int m_purchases = 0;
  /// By currency code, in the order first bought.
  std::vector<std::pair<std::string, double>> m_purchaseRevenue;
  std::string m_lastProductId;
  bool m_failing = false;
};

}  // namespace qf::vendors
