#pragma once

#include <functional>

#include "engine/motion/tween.h"
#include "engine/render/image.h"

namespace qf::game {

/// Fetches one picture at a time.
class IImageDownloader {
 public:
  /// Gets none when the download has failed.
  using SpriteCallback = std::function<void(const SpriteRef&)>;

  virtual ~IImageDownloader() = default;
  [[nodiscard]] virtual bool IsDownloading() const = 0;
  virtual void DownloadImageData(std::string url, SpriteCallback onSprite, std::function<void()> onFinish) = 0;
  /// Stops a running download without calling its actions.
  virtual void ResetDownloadImageDataRoutine() = 0;
};

/// A picture from the web, with a turning wheel until it is there.
class ImageURLView final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Does nothing while another download is under way.
  void DownloadAndSetImage(std::string imageUrl, IImageDownloader::SpriteCallback cacheCallback,
                           std::function<void()> finishCallback);
  /// None shows the fallback.
  void SetImage(const SpriteRef& sprite);

 private:
  Handle<Image> m_imageDownloaded;
  Handle<Node> m_loadingWheel;
  SpriteRef m_spriteRequestFallback;
  /// Seconds for one turn.
  float m_rotateSpeed = 1;
  Injected<IImageDownloader> m_downloader{this};
  Tween m_spin;
};

}  // namespace qf::game
