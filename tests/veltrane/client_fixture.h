#pragma once

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/net/http_client.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "veltrane/sdk.h"

namespace qf::veltrane {

/// The client, over a real socket to a server that answers as it is told.
struct ClientFixture : testing::Test {
  ClientFixture() {
    sdk.UseEnvironment(TypeAPIEnvironment::live);
    Answer("{}");
  }

  /// From now on, every request succeeds with this as its "data".
  void Answer(const std::string& data) { server.Serve("*", {.body = R"({"data":)" + data + "}"}); }

  void Settle() {
    while (http.busy()) {
      http.Wait(kSecond);
      http.Poll();
    }
  }

  template <class Response>
  Call<Response> Settled(Call<Response> call) {
    Settle();
    EXPECT_TRUE(call.isDone());
    return call;
  }

  [[nodiscard]] RecordedRequest lastRequest() const { return server.requests().back(); }

  LogCapture log;
  TestServer server;
  TempFolder folder;
  SteppedClock clock;
  Device device{{.dataFolder = folder.path(), .headless = true}};
  Preferences preferences{folder / "preferences.json", Flush::No};
  HttpClient http{clock};
  Host host{http, device, preferences, clock};
  VeltraneSDK sdk{host, VeltraneSDKSettings::Below(server.url())};
  Lifetime owner;
};

}  // namespace qf::veltrane
