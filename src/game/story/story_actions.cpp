/*
 * Implements the story actions that reach beyond the scene: dialogs, rewards, the boss fight, the
 * ranking and the move to the next stage. Each data record describes its fields for loading and
 * creates the action that runs it. Actions that wait take the continue button away, start
 * processing and go on through CompleteAndContinue when their screen or fight reports back; the
 * others complete at once. An interrupted frame runs its actions again, so those with lasting
 * effects keep a flag to act only once. Replays skip most of these effects.
 */
#include "game/story/story_actions.h"

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/model/orvik_stage_data.h"
#include "game/model/scene_names.h"
#include "game/rewards/gacha_service.h"
#include "game/services/asset_service.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/debug_access.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/notification_permission.h"
#include "game/services/routiner.h"
#include "game/services/settings_manager.h"
#include "game/social/cool_kids_screen.h"
#include "game/story/memento_controller.h"
#include "game/story/pp_controller.h"
#include "game/story/title_screens.h"
#include "game/ui/celebration.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/information_screen.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/overlay_controller.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

// Shared base of the actions here. It keeps its own copy of the data, and finds services through
// the container of the controller that runs it.
template <class Data>
class GameAction : public cranwork::BasePlotPointAction {
 public:
  GameAction(cranwork::BasePlotPointController& controller, const Data& data)
      : BasePlotPointAction(controller), m_data(data) {}

 protected:
  // Throws std::bad_cast when the controller is not the game's own player.
  [[nodiscard]] PPController& player() const { return dynamic_cast<PPController&>(controller()); }
  [[nodiscard]] Container& scene() const { return controller().container(); }
  [[nodiscard]] bool isReplay() const { return scene().template Resolve<MementoController>().IsPlaying(); }
  /// A replay, or a scene that the makers' panel plays: no fight, and the stage is not left.
  [[nodiscard]] bool isReplayOrDebug() const {
    // The replay is asked first, so the debug service is resolved only outside a replay.
    return isReplay() || scene().template Resolve<DebugAccess>().IsPlotPointDebugMode();
  }

  /// Goes on to the next frame or, on the last, ends the sequence.
  void CompleteAndContinue() {
    // Going on may end the sequence and release its actions; this reference keeps the object alive
    // until the function returns.
    const auto self = shared_from_this();
    // First, since the frame's next action may hold the scene in its turn.
    player().SetInteractableContinueButton(true);
    // Completion comes before the click, because the player ignores the button while a frame's
    // actions are still running.
    Complete(true);
    player().HandleContinueButtonClick();
  }

  /// Holds the scene still, and gives the callback that lets it go on.
  [[nodiscard]] Action WaitForCallback() {
    // Processing starts first, since the callback is tied to the lifetime of that processing and
    // not to the action itself.
    StartProcessing();
    player().SetInteractableContinueButton(false);
    return whileProcessing().Guard([this] { CompleteAndContinue(); });
  }

  /// The frame before may have shown the same dialog, and one that is still on its way out would not come back.
  template <class Screen>
  void OpenDialog(typename Screen::Data data) const {
    auto& screens = scene().template Resolve<ScreenManager>();
    if (UIScreen& screen = screens.template GetScreen<Screen>(); screen.isHiding()) screen.HideImmediate();
    screens.template Open<Screen>(std::move(data)).KeepAlwaysOnTop();
  }

  Data m_data;
};

class OrvikStageOpeningPlotPointAction final : public GameAction<OrvikStageOpeningPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Opening Stage Screen"; }

 private:
  void Run() override {
    // A replay passes over the opening without showing it or waiting for its event.
    if (isReplay()) return CompleteAndContinue();
    scene().Resolve<ScreenManager>().Open<SeasonOpeningScreen>();
    const Action goOn = WaitForCallback();
    // The subscription belongs to the processing, so it does not stay behind when the action stops
    // waiting.
    whileProcessing() += scene().Resolve<cranwork::IEventManager>().Subscribe<OrvikStageOpeningEndEvent>(goOn);
  }
};

class OrvikStoryEndPlotPointAction final : public GameAction<OrvikStoryEndPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Story End Screen"; }

 private:
  // There is no replay check here, so a replay shows this screen too and waits for its button.
  void Run() override { OpenDialog<StoryEndScreen>({.onContinue = WaitForCallback()}); }
};

class OrvikInformationScreenPlotPointAction final : public GameAction<OrvikInformationScreenPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Information Screen"; }

 private:
  void Run() override {
    if (isReplay()) return CompleteAndContinue();
    // A _localizationKey of "shop" gives the texts "screen.information.shop.title" and
    // "screen.information.shop.description".
    const std::string key = "screen.information." + m_data._localizationKey;
    OpenDialog<InformationScreen>({key + ".title", key + ".description", m_data._resource, WaitForCallback()});
  }
};

class OrvikPromptNotificationScreenPlotPointAction final
    : public GameAction<OrvikPromptNotificationScreenPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Prompt Notification"; }

 private:
  void Run() override {
    auto* permission = scene().TryResolve<INotificationPermission>();
    // The permission service is optional. Without it, or when the system can no longer be asked,
    // the scene goes on as if the player had answered.
    if (isReplay() || !permission || !permission->CanRequestAuthorization()) return CompleteAndContinue();

    auto& screens = scene().Resolve<ScreenManager>();
    // The answer may come after the town has gone.
    const Action close = player().node().lifetime().Guard([&screens, goOn = WaitForCallback()] {
      // The dialog is hidden before the scene goes on, since the next frame may open the same
      // dialog again.
      screens.Hide<PromptNotificationScreen>();
      goOn();
    });
    // Both buttons end in the same callback. The system's answer is dropped, so granting and
    // refusing continue the story alike; confirming only delays it until that answer arrives.
    OpenDialog<PromptNotificationScreen>(
        {.backgroundName = m_data.mCharacterId,
         .descriptionKey = m_data.m_descriptionKey,
         .onConfirm = [permission, close] { permission->RequestAuthorization([close](bool) { close(); }); },
         .onCancel = close});
  }
};

class OrvikRewardPlotPointAction final : public GameAction<OrvikRewardPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Reward"; }

 private:
  void Run() override {
    // A frame that was interrupted runs again, and must not pay again.
    if (!isReplay() && !std::exchange(m_hasPaid, true)) Pay();
    // The scene does not wait for the reward screen. The action completes whether or not anything
    // was paid.
    Complete(true);
  }

  void Pay() const {
    const auto reward = scene().Resolve<cranwork::RewardManager>().GetReward(m_data._rewardId);
    // The paid flag is already set by now, so an unknown id is logged once and not tried again
    // when the frame reruns.
    if (!reward) return LogError("[OrvikRewardPlotPointAction].[Execute]: reward id not found: {0}", m_data._rewardId);
    const auto amounts = reward->CalculateRewards(0);
    // The amounts are granted before the screen is even queued, so the player's gain does not
    // depend on the screen being seen.
    scene().Resolve<GachaService>().Grant(amounts, AnalyticsItemType::PlotPointReward, player().currentFrame().id());

    const I18N& texts = scene().Resolve<I18N>();
    const GenericRewardScreenData shown{.title = texts.Get("screen.generic_screen.plot_point_reward.title"),
                                        .description = texts.Get("screen.generic_screen.plot_point_reward.description"),
                                        .currencyAmounts = amounts,
                                        .explodeOnHide = true};
    auto& feedback = scene().Resolve<FeedbackManager>();
    // The finisher runs after the screen hides, so the feedback counts as playing until then.
    // LeaveStage relies on this to wait for the reward.
    feedback.DoFeedback([&screens = scene().Resolve<ScreenManager>(), shown, finished = feedback.Finisher()] {
      screens.Open<GenericRewardScreen>(shown, {.onAfterHide = finished}).KeepAlwaysOnTop();
    });
  }

  bool m_hasPaid = false;
};

// A fight can outlast an interruption of its frame. The first run starts it; a run during the
// fight only takes up the waiting again; a run after the victory goes straight on.
class OrvikBossFightPlotPointAction final : public GameAction<OrvikBossFightPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Boss Fight"; }

 private:
  void Run() override {
    if (isReplayOrDebug() || m_isWon) return CompleteAndContinue();
    // This is repeated on a rerun, before the check for a fight under way, because the button must
    // be held and updates must come in again for the victory to be noticed.
    StartProcessing();
    player().SetInteractableContinueButton(false);
    // The fight goes on when the scene is interrupted, so there is only ever one.
    if (std::exchange(m_hasStarted, true)) return;
    scene().Resolve<OverlayController>().StopTransition();
    player().SetCovered(true);
    // The callback is tied to the action's own lifetime and not to the processing, which an
    // interruption may end while the fight continues. It only notes the victory and uncovers the
    // scene; DoUpdate moves the story on.
    scene().Resolve<SignalBus>().Fire(StartBossFightSignal{m_data._enemyId, m_data._playerId, m_lifetime.Guard([this] {
                                                             m_isWon = true;
                                                             player().SetCovered(false);
                                                           })});
  }

  void DoUpdate(float /*deltaTime*/) override {
    // Polling the flag here lets a victory that came during an interruption take effect once the
    // action is processing again.
    if (m_isWon) CompleteAndContinue();
  }

  bool m_hasStarted = false;
  bool m_isWon = false;
  Lifetime m_lifetime;
};

class OrvikCoolKidsListPlotPointAction final : public GameAction<OrvikCoolKidsListPlotPointActionData> {
 public:
  using GameAction::GameAction;
  [[nodiscard]] std::string name() const override { return "Diru Vadu Rizu"; }

 private:
  void Run() override {
    // It lies over the scene, which goes on at once, once the ranking is up.
    const UIScreen& ranking = scene().Resolve<ScreenManager>().Open<CoolKidsScreen>(
        {.OverrideTutorialLayer = true, .isInReplay = isReplay()});
    // The action completes without waiting for the ranking to be closed.
    Complete(ranking.IsShown());
  }
};

/// It outlives the action, and ends with the scene.
Routine LeaveStage(Container& scene, std::string stageId, std::string mementoResource) {
  // The stage id and the resource name are taken by value, because the action that held them may
  // be gone while the routine waits. The container is only referenced, so the routine must not
  // outlive it.
  auto& feedback = scene.Resolve<FeedbackManager>();
  const auto& settings = scene.Resolve<SettingsManager>();
  // An id without a readable number becomes -1. With the default settings it then shows no memento
  // and takes the ordinary way between stages.
  const int number = TryParseStageNumber(stageId).value_or(-1);

  if (settings.Get("show_cool_kids_list", true)) {
    auto& screens = scene.Resolve<ScreenManager>();
    const UIScreen& ranking = screens.Open<CoolKidsScreen>({.ShowRewardInfo = true, .RaisePosition = true});
    co_await Until([&] { return !ranking.IsShown(); });
  }

  // A reward from the scene may still be on show or queued, and the memento must not open over it.
  co_await Until([&] { return !feedback.IsPlaying(); });
  // With the default of 4, stage 3 shows no memento, and stage 4 shows one only if its sprite is
  // found.
  if (number >= settings.Get("stage_mementos_show_number", 4) &&
      scene.Resolve<AssetService>().GetMementoSprite(mementoResource)) {
    // The flag is shared between the routine and the screen's callback, so it stays valid
    // whichever of them ends first.
    const auto hasLanded = std::make_shared<bool>(false);
    scene.Resolve<ScreenManager>().Open<MementosRewardScreen>({stageId, mementoResource, [=] { *hasLanded = true; }});
    co_await Until([&] { return *hasLanded && !feedback.IsPlaying(); });
  }

  auto& player = scene.Resolve<PPController>();
  // The back key is ignored from here until the fade is over. The fade is not awaited: loading is
  // requested right after it starts.
  player.IsTransitioning = true;
  scene.Resolve<OverlayController>().DoFadeIn(PPController::kFadeSeconds, [&] { player.IsTransitioning = false; });

  // The first session runs on what the game came with; the rest is fetched once it is over.
  if (number >= 0 && number == settings.Get("ftue_stage_over", 1)) {
    scene.Resolve<AssetBundleManager>().Reset();
    scene.Resolve<AssetManager>().Reset();
    scene.Resolve<LoadingScreen>().ShowScreenAndLoadScene(LoadingScreenStates::Initial, kLoadingScene);
  } else {
    scene.Resolve<LoadingScreen>().ShowScreenAndLoadScene(LoadingScreenStates::BetweenStages, kInitScene);
  }
}

class OrvikNextStagePlotPointAction final : public GameAction<OrvikNextStagePlotPointActionData> {
 public:
  /// The stage is noted as the scene begins: by the time of this action the content has moved on.
  OrvikNextStagePlotPointAction(cranwork::BasePlotPointController& controller,
                                const OrvikNextStagePlotPointActionData& data)
      : GameAction(controller, data) {
    const auto& stage = scene().Resolve<cranwork::Content>().currentStage();
    // Without a current stage both names stay empty.
    if (!stage) return;
    m_stageId = stage->staticDataId();
    // A stage whose data is of another kind leaves the memento's name empty.
    if (const auto* own = dynamic_cast<const OrvikStageData*>(&stage->stageData())) m_memento = own->_mementoResource;
  }

  [[nodiscard]] std::string name() const override { return "Ascension"; }

 private:
  void Run() override {
    // Asked first: continuing may end the replay.
    const bool wasReplay = isReplayOrDebug();
    // The story goes on before the stage is left, so the sequence can end normally first.
    CompleteAndContinue();
    // An interrupted frame runs again.
    if (wasReplay || std::exchange(m_hasLeft, true)) return;
    // The routine is handed to a service, since the action itself may be released as soon as the
    // scene ends.
    scene().Resolve<Routiner>().DoRoutine(LeaveStage(scene(), m_stageId, m_memento));
  }

  std::string m_stageId;
  std::string m_memento;
  bool m_hasLeft = false;
};

}  // namespace

void OrvikPanPlotPointActionData::Describe(Fields& f) {
  // The base fields come first, so the wait's own settings are read along with the pan key.
  WaitPlotPointActionData::Describe(f);
  f("_panKey", _panKey);
}

StoryAction OrvikPanPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  // The action gets a function instead of a fixed position. The key is copied, so the function
  // does not need this record, but the player must still exist when it is called.
  return std::make_shared<cranwork::PanPlotPointAction>(
      controller, _seconds,
      [&player = dynamic_cast<PPController&>(controller), key = _panKey] { return player.PanPositionFor(key); });
}

StoryAction OrvikStageOpeningPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  // Passing the record itself is enough, as the action copies it.
  return std::make_shared<OrvikStageOpeningPlotPointAction>(controller, *this);
}

void OrvikInformationScreenPlotPointActionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_localizationKey", _localizationKey);
  f("_resource", _resource);
}

StoryAction OrvikInformationScreenPlotPointActionData::CreateAction(
    cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikInformationScreenPlotPointAction>(controller, *this);
}

StoryAction OrvikStoryEndPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikStoryEndPlotPointAction>(controller, *this);
}

// The character's id is handed to the dialog as the name of its background, and the key as its
// description.
void OrvikPromptNotificationScreenPlotPointActionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("mCharacterId", mCharacterId);
  f("m_descriptionKey", m_descriptionKey);
}

StoryAction OrvikPromptNotificationScreenPlotPointActionData::CreateAction(
    cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikPromptNotificationScreenPlotPointAction>(controller, *this);
}

// The id is not checked on loading; an unknown one shows up only when the action tries to pay.
void OrvikRewardPlotPointActionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_rewardId", _rewardId);
}

StoryAction OrvikRewardPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikRewardPlotPointAction>(controller, *this);
}

// Both ids go unchanged into the signal that starts the fight.
void OrvikBossFightPlotPointActionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_enemyId", _enemyId);
  f("_playerId", _playerId);
}

StoryAction OrvikBossFightPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikBossFightPlotPointAction>(controller, *this);
}

StoryAction OrvikCoolKidsListPlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikCoolKidsListPlotPointAction>(controller, *this);
}

// The moment of creation matters here: the constructor reads the current stage, so creating the
// action later could note the wrong one.
StoryAction OrvikNextStagePlotPointActionData::CreateAction(cranwork::BasePlotPointController& controller) const {
  return std::make_shared<OrvikNextStagePlotPointAction>(controller, *this);
}

}  // namespace qf::game
