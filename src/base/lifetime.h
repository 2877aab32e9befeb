#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/subscription.h"

namespace qf {

/// Tells whether a `Lifetime` is still running. A default one watches nothing and is never alive.
class Watch {
 public:
  Watch() = default;
  [[nodiscard]] bool alive() const { return m_alive && *m_alive; }

 private:
  friend class Lifetime;
  explicit Watch(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}

  std::shared_ptr<const bool> m_alive;
};

/// The owner of subscriptions, callbacks, tweens, routines and requests: they all end when it does.
/// Declare it as the last member, so that it ends before what its callbacks use.
///
///     m_lifetime += signal.Subscribe([this] { Redraw(); });
///     client.Fetch(m_lifetime.Guard([this](const Answer& answer) { Show(answer); }));
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { End(); }

  void operator+=(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

  /// Ends everything owned so far, newest first. The object can then own new things.
  void End();

  [[nodiscard]] Watch watch() const;

  /// A callback that does nothing once this lifetime has ended.
  template <class Callback>
  [[nodiscard]] auto Guard(Callback callback) const {
    return [owner = watch(), callback = std::move(callback)](auto&&... args) mutable {
      if (owner.alive()) callback(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  mutable std::shared_ptr<bool> m_alive;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace qf
