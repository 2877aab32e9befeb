#pragma once

namespace qf::game {

// In the order of a start.
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kInitScene = "CranworkInit";
inline constexpr const char* kGameScene = "Game";

}  // namespace qf::game
