/*
 * Signs the player in with the device's game service and tells every waiting caller how it went.
 * On the phone managers, SignIn puts the caller's two actions in m_waiting, Authenticate runs one
 * request at a time, and OnSignInResult records the outcome, offers a nickname and empties the
 * queue. Their getters want both m_authenticated, the last recorded outcome, and an account that
 * the service holds now. The editor manager asks no service and answers no within SignIn.
 */
#include "game/loading/social_manager.h"

#include <cstdlib>

#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/sign_in.h"

namespace qf::game {

std::string BaseSocialManager::GetID() const {
  const auto account = m_service->account();
  if (!m_authenticated || !account) {
    LogError("[{0}].[GetID] Tried to get user ID before authenticating.", ClassName());
    return {};
  }
  return account->id;
}

// The pointer is to the injected service, so the caller does not own it and must not delete it.
vendors::ISignInService* BaseSocialManager::GetPlatform() const {
  if (!m_authenticated || !m_service->account()) {
    LogError("[{0}].[GetPlatform] Tried to get user Social Platform before authenticating.", ClassName());
    return nullptr;
  }
  return &*m_service;
}

// Unlike GetID, this logs nothing when nobody is signed in; empty text is the whole answer.
std::string BaseSocialManager::GetProof() const {
  const auto account = m_service->account();
  return m_authenticated && account ? account->proof : std::string();
}

bool BaseSocialManager::ServiceSignedIn() const { return m_service->account().has_value(); }

// Only queues the actions. An override has to go on to Authenticate or OnSignInResult, or neither
// action would run.
void BaseSocialManager::SignIn(Action onSuccess, Action onFailure, bool /*silent*/) {
  LogInfo("[BaseSocialManager].[SignIn] Starting sign in...");
  m_waiting.emplace_back(std::move(onSuccess), std::move(onFailure));
}

// A caller that joins a running request also takes on its silent flag; its own is dropped.
void BaseSocialManager::Authenticate(bool silent) {
  // A sign-in asked for while one runs is answered by it.
  if (!m_asking.isDone()) return;
  m_asking = app().routines().Start(m_lifetime, AskService(silent));
}

Routine BaseSocialManager::AskService(bool silent) {
  co_await m_service->SignIn(silent);
  // The service's routine returns no verdict, so whether an account exists afterwards decides.
  OnSignInResult(ServiceSignedIn());
}

void BaseSocialManager::OnSignInResult(bool success) {
  m_wasAlreadyRequested = true;
  LogInfo("[{0}].[{1}] Sign in success: {2}", "BaseSocialManager", "OnSignInResult", success);
  // Set before GetUsername below, which returns empty text while this is false.
  m_authenticated = success;
  if (success) {
    const std::string name = GetUsername();
    LogInfo("[BaseSocialManager].[OnSignInResult] Username is: {0}", name);
    const auto& player = m_sdk->player().player();
    if (player && !player->nickname.empty()) {
      LogInfo("[BaseSocialManager].[OnSignInResult] Username was already updated.");
    } else if (IsBlank(name)) {
      LogInfo("[BaseSocialManager].[OnSignInResult] The service gave no name to use as nickname.");
    } else {
      GiveNickname(name);
    }
  }
  // All are taken before any runs, since one may sign in again.
  for (const auto& [onSuccess, onFailure] : std::exchange(m_waiting, {})) {
    // Either action may be empty, and calling an empty std::function would throw.
    if (const Action& action = success ? onSuccess : onFailure) action();
  }
}

// The name is captured by copy because the answer may come after this function has returned. A
// failure is only logged, and the sign-in still counts as a success.
void BaseSocialManager::GiveNickname(const std::string& name) {
  LogInfo("[BaseSocialManager].[OnSignInResult] Updating nickame on server.");
  m_sdk->player()
      .UpdateNickname(m_lifetime, name)
      .OnSuccess([name] { LogInfo("[BaseSocialManager].[OnUpdateNicknameSuccess] Player nickname set to {0}.", name); })
      .OnFailure([](const veltrane::VeltraneError& error) {
        LogError("[BaseSocialManager].[OnUpdateNicknameFailure] Error setting player nickname: {0}", error.message);
      });
}

std::string GooglePlaySocialManager::GetUsername() const {
  const auto account = m_service->account();
  if (!m_authenticated || !account) {
    LogError("[GooglePlaySocialManager].[GetUsername] Tried to get username before authenticating.");
    return {};
  }
  // A name of spaces alone becomes empty here, so OnSignInResult sends no nickname; "  Ana "
  // becomes "Ana".
  return std::string(Trim(account->userName));
}

// Leaves the stand-in's account, so that quiet sign-ins stop until the player signs in again.
void GooglePlaySocialManager::SignOut() {
  m_service->SignOut();
  m_authenticated = false;
}

void GooglePlaySocialManager::SignIn(Action onSuccess, Action onFailure, bool silent) {
  if (ServiceSignedIn()) {
    LogInfo("[GooglePlaySocialManager].[SignIn] Already authenticated!");
    return onSuccess ? onSuccess() : void();
  }
  // Queued before the request starts, so that even an immediate answer finds the actions.
  BaseSocialManager::SignIn(std::move(onSuccess), std::move(onFailure), silent);
  Authenticate(silent);
}

std::string iOSSocialManager::GetUsername() const {
  const auto account = m_service->account();
  if (!m_authenticated || !account) {
    LogError("[iOSSocialManager].[GetUsername] Tried to get username before authenticating.");
    return {};
  }
  const std::string name(Trim(account->userName));
  // The service's name for an account without one is no name either, and is logged as such.
  if (ToLower(name) == IOS_DEFAULT_NAME) {
    LogError("[iOSSocialManager].[GetUsername] Tried to get username before authenticating.");
    return {};
  }
  return name;
}

void iOSSocialManager::SignOut() { LogError("[iOSSocialManager].[SignOut] Apple does not allow sign out."); }

void iOSSocialManager::SignIn(Action onSuccess, Action onFailure, bool silent) {
  if (ServiceSignedIn()) return onSuccess ? onSuccess() : void();
  BaseSocialManager::SignIn(std::move(onSuccess), std::move(onFailure), silent);
  // The service shows its sign-in once a run; after that it answers no at once.
  if (m_wasAlreadyRequested) return OnSignInResult(false);
  // Also reached while the first request still runs, since m_wasAlreadyRequested is set only with
  // its result; Authenticate then leaves this caller waiting for that result.
  Authenticate(silent);
}

// The co_return makes this a coroutine, one that ends without waiting for anything.
Routine EditorSocialPlatform::SignIn(bool /*silent*/) { co_return; }

std::string EditorSocialManager::GetUsername() const {
  if (!m_authenticated) {
    LogError("[EditorSocialManager].[GetUsername] Attempted to get username before authenticating.");
    return {};
  }
  // The first variable that is set and not empty wins: with USER empty and LOGNAME "ana", the name
  // is "ana". Windows sets USERNAME instead.
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
    if (const char* name = std::getenv(variable); name && *name) return name;
  }
  return {};
}

std::string EditorSocialManager::GetID() const {
  if (!m_authenticated) {
    LogError("[EditorSocialManager].[GetID] Attempted to get social user ID before authenticating.");
    return {};
  }
  return app().device().id();
}

vendors::ISignInService* EditorSocialManager::GetPlatform() const {
  if (!m_authenticated || !m_platform) {
    LogError("[EditorSocialManager].[GetPlatform] Attempted to get social platform before authenticating.");
    return nullptr;
  }
  return m_platform.get();
}

// There is no service to ask: the answer is no, at once.
void EditorSocialManager::SignIn(Action onSuccess, Action onFailure, bool silent) {
  // Has to come before OnSignInResult, which runs what is queued: onFailure is called before this
  // function returns.
  BaseSocialManager::SignIn(std::move(onSuccess), std::move(onFailure), silent);
  m_platform = std::make_unique<EditorSocialPlatform>();
  OnSignInResult(false);
}

// Every platform other than iOS gets the Google Play manager. Callers ask for BaseSocialManager
// and need not know which one they have.
void BindSocialManager(Container& application) {
  if (application.app().device().platform() == Platform::IOS) {
    application.Bind<iOSSocialManager>().As<BaseSocialManager>();
  } else {
    application.Bind<GooglePlaySocialManager>().As<BaseSocialManager>();
  }
}

}  // namespace qf::game
