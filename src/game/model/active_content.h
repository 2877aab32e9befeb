#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qf::game {

inline constexpr std::string_view MAIN_GAME_CONTENT_ID = "main_game";

/// Which content is played, or is about to be. It lives in the application's container, and so outlives every scene.
struct ActiveContent {
  /// What the next start loads.
  std::string contentToLoad{MAIN_GAME_CONTENT_ID};
  /// The contents of this start and of the one before.
  std::string currentContentId;
  std::string previousContentId{MAIN_GAME_CONTENT_ID};
  /// The A/B group, as read at this start.
  std::string experimentVariant;

  [[nodiscard]] bool IsEvent() const { return contentToLoad != MAIN_GAME_CONTENT_ID; }
  [[nodiscard]] bool IsMiniEvent() const { return contentToLoad.starts_with("event_mi"); }
  [[nodiscard]] std::optional<std::string> CurrentEventContentId() const {
    return IsEvent() ? std::optional(contentToLoad) : std::nullopt;
  }
};

}  // namespace qf::game
