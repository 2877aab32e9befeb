/*
 * Runs a whole test game against its own server and checks what the picture downloader hands back.
 * The fixture publishes a 6 by 4 picture before it starts the game. Download passes callbacks that
 * count into an Outcome, and Fetch adds a second of game time and expects the downloader to be
 * idle again. Failures are judged by those counts, the error log, the server's request log and the
 * peak of memory.
 */
#include <gmock/gmock.h>

#include "engine/render/pixels.h"
#include "engine/render/sprite.h"
#include "game/live_events/image_url_downloader.h"
#include "server/server.h"
#include "support/bombs.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

// A call that brings an empty sprite is counted too, so sprites == 1 with no sprite held means a
// failure that was reported.
struct Outcome {
  int sprites = 0;
  int finishes = 0;
  SpriteRef sprite;
};

class ImageDownload : public testing::Test {
 protected:
  ImageDownload() {
    game.server().Publish("images/badge.png", Pixels(6, 4, {200, 120, 40, 255}).ToPng());
    game.Start();
  }

  ImageURLDownloader& Downloader() { return game.Resolve<ImageURLDownloader>(); }
  std::string Address(std::string_view path) { return game.server().url() + "/cdn/" + std::string(path); }

  // The callbacks keep a reference to outcome, so it must outlive the request. Fetch can pass a
  // local because the download is expected to end within its one second.
  void Download(const std::string& url, Outcome& outcome) {
    Downloader().DownloadImageData(
        url,
        [&outcome](const SpriteRef& sprite) {
          ++outcome.sprites;
          outcome.sprite = sprite;
        },
        [&outcome] { ++outcome.finishes; });
  }

  Outcome Fetch(const std::string& url) {
    Outcome outcome;
    Download(url, outcome);
    game.Run("wait 1");
    EXPECT_FALSE(Downloader().IsAlreadyDownloading());
    return outcome;
  }

  bool Logged(std::string_view text) {
    return std::ranges::any_of(game.log.errors, [&](const std::string& line) { return line.find(text) != line.npos; });
  }

  TestGame game;
};

TEST_F(ImageDownload, APictureBecomesASpriteAndTheSceneSharesOneDownloader) {
  EXPECT_EQ(&game.Resolve<IImageDownloader>(), static_cast<IImageDownloader*>(&Downloader()));
  const Outcome outcome = Fetch(Address("images/badge.png"));
  EXPECT_EQ(outcome.sprites, 1);
  EXPECT_EQ(outcome.finishes, 1);
  ASSERT_TRUE(outcome.sprite);
  EXPECT_EQ(outcome.sprite->size(), (Vec2{6, 4}));
}

TEST_F(ImageDownload, WhatIsNoPictureGivesNoSpriteAndOnlyAClientErrorIsLogged) {
  const auto fetched = [this](const std::string& url) {
    const Outcome outcome = Fetch(url);
    EXPECT_EQ(outcome.sprites, 1) << url;
    EXPECT_EQ(outcome.finishes, 1) << url;
    EXPECT_FALSE(outcome.sprite) << url;
  };
  fetched(Address("images/missing.png"));
  EXPECT_TRUE(Logged("MessageGiftScreen:OnGetRequestFinished Failed to download image data: Not Found"));
  // Without this the line left by the missing picture would still be found after the next failure.
  game.log.errors.clear();

  game.server().Inject({.route = "GET /cdn/images/badge.png", .times = 1});
  fetched(Address("images/badge.png"));
  EXPECT_FALSE(Logged("Failed to download image data"));

  // A body that only begins like a picture, one too large to take, and an address that is not on the web.
  std::string forged = Pixels(6, 4).ToPng().substr(0, 24) + std::string(64, 'x');
  // The first 24 bytes of a PNG reach through its width and height, so this body has a believable
  // header with junk after it.
  game.server().Publish("images/forged.png", forged);
  fetched(Address("images/forged.png"));
  game.server().Publish("images/huge.png",
                        Pixels(6, 4).ToPng() + std::string(ImageURLDownloader::kMaxImageBytes, '\0'));
  fetched(Address("images/huge.png"));
  // Drops the earlier requests, so that the check below sees just what the file address caused.
  std::ignore = game.server().TakeRequestLog();
  fetched("file:///etc/hostname");
  EXPECT_THAT(game.server().TakeRequestLog(), testing::IsEmpty());
}

// A picture larger than a screen can show is refused by its header, before it is decoded; one as large as can be
// shown still becomes a sprite.
TEST_F(ImageDownload, APictureTooLargeToShowIsRefusedBeforeItIsDecoded) {
  game.server().Publish("images/bomb.png", PictureBomb(8192));
  game.server().Publish("images/largest.png", PictureBomb(2048));
  // Building the pictures takes memory too, so the peak is forgotten after they are published, and
  // it is read before the allowed one is fetched. At four bytes a pixel, 8192 squared is 256 MiB
  // against 16 MiB for 2048 squared.
  ForgetPeakMemory();
  EXPECT_FALSE(Fetch(Address("images/bomb.png")).sprite);
  EXPECT_LT(PeakMemoryMegabytes(), MemoryCeilingMegabytes());
  const Outcome largest = Fetch(Address("images/largest.png"));
  ASSERT_TRUE(largest.sprite);
  EXPECT_EQ(largest.sprite->size(), (Vec2{2048, 2048}));
}

TEST_F(ImageDownload, OneDownloadRunsAtATimeAndAResetCallsNothing) {
  Outcome first;
  Outcome second;
  Download(Address("images/badge.png"), first);
  Download(Address("images/badge.png"), second);
  EXPECT_TRUE(Downloader().IsAlreadyDownloading());
  game.Run("wait 1");
  EXPECT_EQ(first.sprites, 1);
  // Counts only grow, so a sum of 0 means that neither callback ran: the second request is
  // dropped, not queued.
  EXPECT_EQ(second.sprites + second.finishes, 0);

  game.server().Inject({.route = "GET /cdn/images/badge.png", .kind = server::Fault::Kind::Stall, .times = 1});
  Outcome stopped;
  Download(Address("images/badge.png"), stopped);
  game.Run("wait 0.5");
  Downloader().ResetDownloadImageDataRoutine();
  EXPECT_FALSE(Downloader().IsAlreadyDownloading());
  // With the fault gone, a late answer would have this second to reach the stopped callbacks.
  game.server().ClearFaults();
  game.Run("wait 1");
  EXPECT_EQ(stopped.sprites + stopped.finishes, 0);

  const Outcome next = Fetch(Address("images/badge.png"));
  EXPECT_TRUE(next.sprite);
}

}  // namespace
}  // namespace qf::game
