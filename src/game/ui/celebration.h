#pragma once

#include <functional>
#include <string>

// How rewards, celebrations and story scenes keep out of each other's way.
namespace qf::game {

/// Asks whether the town is celebrating. A hero moment, an unlock animation and the new-character screen each answer
/// by setting the flag while they run, and nobody clears it.
/// Sent by `GoalStory`, which is answered by whatever celebrates.
struct IsCelebratingQuery {
  bool& answer;
};

/// A hero moment has begun or ended. What floats about outside the HUD keeps away meanwhile.
/// Sent by `GeneratorHeroMomentManager`.
struct OnHeroMomentSignal {
  bool running = false;
};

/// Asks for the story scene of that id to be queued.
/// Sent by `GoalStory`.
struct QueueStorySceneSignal {
  std::string id;
};

/// A scene hands over to the boss fight, which calls back once its results and its trunk are gone.
/// Sent by `OrvikBossFightPlotPointAction`.
struct StartBossFightSignal {
  std::string enemyId;
  std::string playerId;
  std::function<void()> onFinished;
};

}  // namespace qf::game
