#pragma once

#include <memory>

#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "game/ui/widgets/image_url_view.h"

namespace qf {
class HttpCall;
}

namespace qf::game {

/// Fetches one picture at a time from a web address and keeps only the last one. Only http and https addresses are
/// asked, an answer may be no larger than `kMaxImageBytes`, and only a whole PNG becomes a sprite. Shared by the scene.
class ImageURLDownloader final : public Injectable, public IImageDownloader {
 public:
  static constexpr std::int64_t kMaxImageBytes = 4 << 20;

  using Injectable::Injectable;

  [[nodiscard]] bool IsDownloading() const override { return m_running; }
  [[nodiscard]] bool IsAlreadyDownloading() const { return m_running; }
  /// Ignored while another runs. Both actions may be empty.
  void DownloadImageData(std::string url, SpriteCallback onSprite, std::function<void()> onFinish) override;
  void ResetDownloadImageDataRoutine() override;

 private:
  Routine Download(std::string url, SpriteCallback onSprite, std::function<void()> onFinish);
  void OnGetRequestFinished(const HttpCall& call);

  bool m_running = false;
  bool m_started = false;
  RoutineHandle m_routine;
  std::shared_ptr<HttpCall> m_request;
  SpriteRef m_lastSprite;
  Lifetime m_requestLifetime;
};

}  // namespace qf::game
