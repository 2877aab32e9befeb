/*
 * Swaps between a spinning wheel and a picture around a download. `DownloadAndSetImage` shows the
 * wheel, and `SetImage` puts the result or the fallback in its place.
 */
#include "game/ui/widgets/image_url_view.h"

#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

void ImageURLView::Describe(Fields& f) {
  f("m_imageDownloaded", m_imageDownloaded);
  f("m_loadingWheel", m_loadingWheel);
  f("m_spriteRequestFallback", m_spriteRequestFallback);
  f("m_rotateSpeed", m_rotateSpeed);
}

void ImageURLView::DownloadAndSetImage(std::string imageUrl, IImageDownloader::SpriteCallback cacheCallback,
                                       std::function<void()> finishCallback) {
  // A refused request calls neither of its callbacks.
  if (m_downloader->IsDownloading()) return;
  m_imageDownloaded->node().SetActive(false);
  m_loadingWheel->SetActive(true);
  m_spin = SpinWheel(*m_loadingWheel, m_rotateSpeed);

  // The view may be destroyed before the answer comes, so it is held by a handle and tested. The
  // cache callback runs either way, with an empty sprite on failure.
  const auto onSprite = [cacheCallback, view = Handle(this)](const SpriteRef& sprite) {
    if (cacheCallback) cacheCallback(sprite);
    if (view) view->SetImage(sprite);
  };
  m_downloader->DownloadImageData(std::move(imageUrl), onSprite, std::move(finishCallback));
}

void ImageURLView::SetImage(const SpriteRef& sprite) {
  m_spin.Kill();
  m_loadingWheel->SetActive(false);
  m_imageDownloaded->node().SetActive(true);
  m_imageDownloaded->SetSprite(sprite ? sprite : m_spriteRequestFallback);
}

}  // namespace qf::game
