#pragma once

#include <string>

#include "veltrane/http/call.h"

namespace qf {
class HttpClient;
}

namespace qf::veltrane {

/// The debug tools' upload service, which stores a text and tells where it can be fetched.
/// It is no part of the back end: no envelope, no headers, no history.
class StoreEndpoint {
 public:
  struct Request {
    std::string app;
    std::string deviceId;
    std::string data;

    void Describe(Fields& f);
  };

  struct Response {
    std::string url;

    void Describe(Fields& f);
  };

  StoreEndpoint(HttpClient& client, std::string serviceUrl) : m_client(client), m_serviceUrl(std::move(serviceUrl)) {}

  /// Fails when no answer comes, its status is 400 or above, or it cannot be read.
  Call<Response> Send(const Lifetime& owner, const Request& request);

 private:
  HttpClient& m_client;
  std::string m_serviceUrl;
  Lifetime m_lifetime;
};

}  // namespace qf::veltrane
