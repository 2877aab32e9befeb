#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/files.h"
#include "base/lifetime.h"
#include "base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace qf {
class Application;
class Button;
class Node;
class Text;
}  // namespace qf

namespace qf::vendors {

/// The offer wall: advertisers' offers that pay the player in the game's hard currency. The service keeps what it
/// has paid as the player's balance until the game spends it. Its answers and events come on the main thread, a
/// frame after the call, as over a network.
class IOfferwallService {
 public:
  struct Events {
    std::function<void()> connectSuccess;
    std::function<void()> connectFailure;
    std::function<void(const std::string& currencyName, int balance)> balance;
    std::function<void(const std::string& message)> balanceFailure;
    /// The balance after the spend.
    std::function<void(const std::string& currencyName, int balance)> spent;
    std::function<void(const std::string& message)> spendFailure;
    std::function<void(const std::string& placement, const std::string& error)> requestFailure;
    std::function<void(const std::string& placement)> contentDismissed;
    std::function<void(const std::string& placement)> videoStart;
    std::function<void(const std::string& placement)> videoComplete;
    std::function<void(const std::string& placement, const std::string& message)> videoError;
  };

  virtual ~IOfferwallService() = default;

  /// Replaces the events of an earlier call; empty events end them.
  virtual void SetEvents(Events events) = 0;
  [[nodiscard]] virtual bool IsConnected() const = 0;
  virtual void Connect(const std::string& sdkKey) = 0;
  virtual void GetCurrencyBalance() = 0;
  virtual void SpendCurrency(int amount) = 0;
  /// A placement is known once created; creating it again changes nothing.
  virtual void CreatePlacement(const std::string& name) = 0;
  [[nodiscard]] virtual bool HasPlacement(const std::string& name) const = 0;
  [[nodiscard]] virtual bool IsContentReady(const std::string& placement) const = 0;
  virtual void RequestContent(const std::string& placement) = 0;
  /// Uses the loaded content: it must be requested again before the next show.
  virtual void ShowContent(const std::string& placement) = 0;
};

/// One offer of the stand-in's page, authored in its template: what it pays, how long it takes, and whether it is a
/// video that plays on the page.
class OfferwallOffer final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const std::string& id() const { return node().name(); }
  [[nodiscard]] int pearls() const { return m_pearls; }
  [[nodiscard]] float seconds() const { return m_seconds; }
  [[nodiscard]] bool video() const { return m_video; }
  [[nodiscard]] bool repeatable() const { return m_repeatable; }
  [[nodiscard]] Button& startButton() const;
  void SetStatus(std::string_view text) const;

 private:
  int m_pearls = 0;
  float m_seconds = 3;
  bool m_video = false;
  bool m_repeatable = false;
  Handle<Button> m_start;
  Handle<Text> m_status;
};

/// Our own offer wall, from the template "vendors/offer_wall": a page of made-up offers over everything. An offer
/// that is started pays its pearls into the balance when its wait is over on the wall's clock, whether the page is
/// still open, or the game still running, or not; a video plays on the page and sends the video events. The balance,
/// the offers done and those under way are kept in "offerwall.json" in the data folder, written before anybody is
/// told.
class LocalOfferwall final : public IOfferwallService {
 public:
  static constexpr const char* kTemplate = "vendors/offer_wall";
  static constexpr const char* kCurrencyName = "Pearls";
  static constexpr double kLoadSeconds = 0.5;

  /// The calls that tests can make fail.
  enum class Call { Connect, Balance, Spend, Request, Show, Video };

  explicit LocalOfferwall(Application& app);

  void SetEvents(Events events) override { m_events = std::move(events); }
  [[nodiscard]] bool IsConnected() const override { return m_connected; }
  void Connect(const std::string& sdkKey) override;
  void GetCurrencyBalance() override;
  void SpendCurrency(int amount) override;
  void CreatePlacement(const std::string& name) override { m_placements.insert(name); }
  [[nodiscard]] bool HasPlacement(const std::string& name) const override { return m_placements.contains(name); }
  [[nodiscard]] bool IsContentReady(const std::string& placement) const override;
  void RequestContent(const std::string& placement) override;
  void ShowContent(const std::string& placement) override;

  /// For tests: the next `times` calls of that kind fail.
  void FailNext(Call call, int times = 1) { m_failures[static_cast<int>(call)] = times; }
  /// For tests: pays as a finished offer would.
  void Credit(int pearls);
  [[nodiscard]] int balance() const { return m_balance; }
  /// Ends the page as its close button would.
  void Close();

 private:
  bool Fails(Call call);
  void Answer(std::function<void()> answer);
  void Start(OfferwallOffer& offer);
  Routine Run(std::string offerId, int pearls, double seconds, bool video, bool repeatable);
  void ShowStatus(const std::string& offerId, std::string_view text) const;
  [[nodiscard]] OfferwallOffer* FindOffer(const std::string& offerId) const;
  /// Pays every offer under way whose time has come.
  void Settle();
  void Store() const;

  struct UnderWay {
    int pearls = 0;
    Millis due = 0;
    bool repeatable = false;
  };

  Application& m_app;
  Path m_file;
  Events m_events;
  bool m_connected = false;
  std::set<std::string> m_placements;
  std::set<std::string> m_ready;
  std::set<std::string> m_done;
  std::set<std::string> m_running;
  /// The offers under way that pay without the page, by id.
  std::map<std::string, UnderWay> m_underWay;
  std::string m_shownPlacement;
  int m_balance = 0;
  int m_failures[6] = {};
  Handle<Node> m_page;
  Lifetime m_showing;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
