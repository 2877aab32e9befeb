#include "game/live_events/image_url_downloader.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "engine/render/pixels.h"
#include "engine/render/sprite.h"
#include "game/services/routiner.h"

namespace qf::game {

void ImageURLDownloader::DownloadImageData(std::string url, SpriteCallback onSprite, std::function<void()> onFinish) {
  if (m_running) return;
  m_started = true;
  m_routine =
      container().Resolve<Routiner>().DoRoutine(Download(std::move(url), std::move(onSprite), std::move(onFinish)));
}

void ImageURLDownloader::ResetDownloadImageDataRoutine() {
  if (!m_started) return;
  m_routine.Stop();
  // Ending its owner aborts the request and drops its handler.
  m_requestLifetime.End();
  m_request.reset();
  m_running = false;
}

Routine ImageURLDownloader::Download(std::string url, SpriteCallback onSprite, std::function<void()> onFinish) {
  m_running = true;
  m_lastSprite = nullptr;
  if (IsWebUrl(url)) {
    HttpRequest request{.url = std::move(url), .maxAnswerBytes = kMaxImageBytes};
    m_request = container().app().http().Send(std::move(request), m_requestLifetime,
                                              [this](const HttpCall& call) { OnGetRequestFinished(call); });
    co_await Until([request = m_request] { return request->isDone(); });
    // The handler runs in the same poll that ends the request.
    co_await NextFrame();
  } else {
    LogError("[ImageURLDownloader].[DownloadImageData] Not a web address: {0}", url);
  }
  m_request.reset();
  if (onSprite) onSprite(m_lastSprite);
  if (onFinish) onFinish();
  m_running = false;
}

void ImageURLDownloader::OnGetRequestFinished(const HttpCall& call) {
  m_lastSprite = nullptr;
  if (!call.answered()) return;
  if (call.status() >= 400 && call.status() <= 499) {
    return LogError("MessageGiftScreen:OnGetRequestFinished Failed to download image data: {0}", call.statusText());
  }
  if (!call.isSuccess()) return;
  // The header bounds the picture's size; decoding it whole here means that a body which only begins like a picture
  // never reaches the renderer.
  SpriteRef sprite = Sprite::FromPng(call.body());
  if (!sprite || Pixels::FromPng(call.body()).empty()) {
    return LogError("[ImageURLDownloader].[OnGetRequestFinished] The answer is not an image: {0}", call.url());
  }
  m_lastSprite = std::move(sprite);
}

}  // namespace qf::game
