/*
 * Declares the object that listens for save events from its construction until `Dispose`, and
 * opens the matching dialogs.
 */
#pragma once

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf::game {

class Routiner;
class ScreenManager;
struct OnSaveConflictSignal;

/// Answers the save's signals with screens, in "Game".
class SavePrompts final : public Injectable, public IDisposable {
 public:
  explicit SavePrompts(Container& container);

  void Dispose() override { m_lifetime.End(); }

 private:
  void OfferReload();
  void ReloadGame();
  void AskWhichSaveStays(const OnSaveConflictSignal& signal);
  void ExplainUnknownCooldown();
  void TellOfRestoredRecords();

  Injected<ScreenManager> m_screenManager{this};
  Injected<Routiner> m_routiner{this};
  // Owns the subscriptions. Their handlers capture `this`, so they have to end before the object
  // goes.
  Lifetime m_lifetime;
};

}  // namespace qf::game
