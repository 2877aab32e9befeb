#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qf::veltrane {

/// The server's end of a hub on a loopback port: it negotiates, takes one WebSocket at a time and answers its
/// handshake. It has no thread, and moves only in `Poll`.
class HubPeer {
 public:
  HubPeer();
  ~HubPeer();

  [[nodiscard]] std::string url() const;
  void Poll();
  /// A '|' stands for the record separator, here and in `received`.
  void Send(const std::string& text);
  /// Cuts the line without a word.
  void Drop();

  bool refusing = false;
  std::string handshakeAnswer = "{}|";
  /// "POST /target", followed by the authorization if there is one.
  std::vector<std::string> requests;
  std::vector<std::string> received;

 private:
  struct Sockets;
  std::unique_ptr<Sockets> m_sockets;
};

}  // namespace qf::veltrane
