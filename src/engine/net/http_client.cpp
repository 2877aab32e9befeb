/*
 * Runs HTTP requests side by side on libcurl's multi interface. `Send` wraps each request in an
 * `HttpTransfer`, whose static callbacks gather the answer while `Pump` drives the library and
 * notes how each transfer ended. `Poll` then has `Update` turn that note, a time-out or the
 * owner's end into the result of the shared `HttpCall`, and only there is `onDone` called. `Wait`
 * merely pumps, so a `Poll` must follow it before any result shows.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "base/numeric.h"
#include "base/text.h"
#include "engine/net/url.h"

namespace qf {
namespace {

using RealClock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
/// The library reads a bounded number of buffers a poll, so this sets the best speed of a download.
constexpr long kReceiveBufferBytes = 256 << 10;
constexpr int kWaitSliceMillis = 10;

// A line break in a value would begin another header line, and a NUL would cut the C string handed
// to the library. The length 3 is spelled out so that the NUL counts as one of the characters
// searched for.
bool IsOneLine(std::string_view text) { return text.find_first_of({"\r\n\0", 3}) == std::string_view::npos; }

bool IsWord(std::string_view text) {
  return !text.empty() && IsOneLine(text) && text.find_first_of(" \t:") == std::string_view::npos;
}

/// Empty for a request that can be sent.
std::string_view FaultOf(const HttpRequest& request) {
  if (!IsWebUrl(request.url)) return "The address is not an http or https address";
  if (!IsWord(request.method)) return "The method is malformed";
  for (const auto& [name, value] : request.headers) {
    if (!IsWord(name) || !IsOneLine(value)) return "A header is malformed";
  }
  return {};
}

}  // namespace

/// The library's side of one call. It gathers the answer, and hands it to the call only when it is whole.
class HttpTransfer {
 public:
  // Never throws for a bad request: it is marked as ended without reaching the library, and the
  // next `Update` reports it like any other failure. The code given to `End` only has to differ
  // from `CURLE_OK`, since the text in `m_failure` takes precedence.
  HttpTransfer(CURLM* multi, HttpRequest request, double now, Watch owner, HttpClient::OnDone onDone)
      : m_multi(multi),
        m_request(std::move(request)),
        m_sentAt(now),
        m_owner(std::move(owner)),
        m_onDone(std::move(onDone)) {
    m_call->m_url = m_request.url;
    m_failure = FaultOf(m_request);
    if (!m_failure.empty()) {
      End(CURLE_FAILED_INIT);
      return;
    }
    SetConnectionOptions();
    SetMessageOptions();
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) End(CURLE_FAILED_INIT);
  }

  // The library holds `this` and pointers into the request, so a transfer must stay at one place
  // in memory.
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // `Abort` settles a call that a caller may still hold, and changes nothing on one that is done.
  // The handle has to leave the multi handle before it is cleaned up, and the header lines go last
  // because the library uses them without a copy.
  ~HttpTransfer() {
    m_call->Abort();
    curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headerLines);
  }

  [[nodiscard]] const std::shared_ptr<HttpCall>& call() const { return m_call; }
  [[nodiscard]] CURL* easy() const { return m_easy; }
  [[nodiscard]] bool running() const { return !m_code && !m_call->isDone() && m_owner.alive(); }
  [[nodiscard]] RealClock::duration silence() const { return RealClock::now() - m_lastHeard; }

  void End(CURLcode code) { m_code = code; }

  /// Shows the call how things stand, and answers whether it is over.
  bool Update(double now) {
    // The owner comes first, so that an answer which arrived after its end is dropped and the call
    // reads `Aborted`.
    if (!m_owner.alive()) m_call->Abort();
    if (m_call->isDone()) return true;

    curl_off_t expected = 0;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // The library answers -1 for an unknown length, which becomes 0 here.
    m_call->m_expectedBytes = std::max<std::int64_t>(expected, 0);
    m_call->m_receivedBytes = std::ssize(m_body);

    // With a limit of 60 and a request sent at 10.0, this turns true at 70.0. A limit of 0 never
    // passes.
    const auto passed = [&](int seconds) { return seconds > 0 && now - m_sentAt >= seconds; };
    // `m_code` is empty while the transfer runs, and an empty optional equals no code, so this
    // holds only after a successful end. The next branch asks whether there is a code at all. Both
    // come before the time-outs, so a transfer that has ended is never reported as late.
    if (m_code == CURLE_OK) {
      HandOverAnswer();
    } else if (m_code) {
      m_call->Fail(HttpResult::ConnectionError, m_failure.empty() ? curl_easy_strerror(*m_code) : m_failure);
    } else if (!m_connected && passed(m_request.connectTimeoutSeconds)) {
      m_call->Fail(HttpResult::ConnectTimedOut, "Connection timeout");
    } else if (passed(m_request.timeoutSeconds)) {
      m_call->Fail(HttpResult::TimedOut, "Request timeout");
    }
    return m_call->isDone();
  }

  void CallBack() {
    if (m_owner.alive()) RunContained([this] { CallOnce(m_onDone, *m_call); });
  }

 private:
  void SetConnectionOptions() {
    curl_easy_setopt(m_easy, CURLOPT_URL, m_request.url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    if (IsLoopbackUrl(m_request.url)) curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
    if (m_request.headers.empty() && m_request.body.empty()) {
      // A request that starts on https may not be redirected to plain http. The scheme may be
      // written in any case, hence the lowering.
      const bool secure = ToLower(m_request.url).starts_with("https:");
      curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
      curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    }
    curl_easy_setopt(m_easy, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(m_easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &OnBodyPiece);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
  }

  void SetMessageOptions() {
    const std::string method = ToUpper(m_request.method);
    // `NOBODY` also tells the library not to wait for the body whose length a HEAD answer may
    // announce.
    if (method == "HEAD") {
      curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || !m_request.body.empty()) {
      curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, method.c_str());
      // The library keeps this pointer instead of copying, so `m_request.body` must not change
      // while the transfer runs. The explicit size lets the body contain NUL bytes.
      curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_request.body.data());
      curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
    }

    // To the library "Name:" means "leave yours out", and "Name;" is a header with an empty value.
    const auto add = [this](const std::string& line) {
      m_headerLines = curl_slist_append(m_headerLines, line.c_str());
    };
    for (const auto& [name, value] : m_request.headers) add(IsBlank(value) ? name + ";" : name + ": " + value);
    // Given post fields, the library would otherwise label the body as a web form.
    if (!FindHeader(m_request.headers, "Content-Type")) add("Content-Type:");
    // Keeps the library from announcing a larger body first and waiting for the server's consent
    // to send it.
    add("Expect:");
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headerLines);
  }

  // Moves the gathered parts out, so it can run only once. `Update` has to count `m_body` before
  // this empties it.
  void HandOverAnswer() {
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    m_call->m_result = HttpResult::Answered;
    m_call->m_status = static_cast<int>(status);
    m_call->m_statusText = std::move(m_statusText);
    m_call->m_headers = std::move(m_headers);
    m_call->m_body = std::move(m_body);
  }

  /// Counts received bytes against the bound.
  bool Hear(std::size_t bytes) {
    m_lastHeard = RealClock::now();
    m_heardBytes += static_cast<std::int64_t>(bytes);
    if (m_heardBytes > m_request.maxAnswerBytes) m_failure = "The answer is too large";
    return m_failure.empty();
  }

  // Called once the connection stands, TLS included, and before the request goes out. Until then
  // the connect time-out applies.
  static int OnConnected(void* self, char*, char*, int, int) {
    static_cast<HttpTransfer*>(self)->m_connected = true;
    return CURL_PREREQFUNC_OK;
  }

  static std::size_t OnHeaderLine(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::string_view line = Trim({data, size});
    if (line.starts_with("HTTP/")) {
      // A redirect brings a second status line, and only the last answer counts.
      const auto words = SplitWords(line);
      // "HTTP/1.1 404 Not Found" has four words and leaves "Not Found". "HTTP/2 200" has two and
      // leaves no text.
      transfer.m_statusText = words.size() > 2 ? Join(std::span(words).subspan(2), " ") : "";
      transfer.m_headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      transfer.m_headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    return transfer.Hear(size) ? size : 0;
  }

  static std::size_t OnBodyPiece(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    // Checked before appending, so the piece that breaks the bound is not stored.
    if (!transfer.Hear(size)) return 0;
    transfer.m_body.append(data, size);
    return size;
  }

  CURLM* m_multi;
  CURL* m_easy = curl_easy_init();
  curl_slist* m_headerLines = nullptr;
  HttpRequest m_request;
  double m_sentAt;
  Watch m_owner;
  HttpClient::OnDone m_onDone;
  std::shared_ptr<HttpCall> m_call = std::make_shared<HttpCall>();

  // Real time, unlike `m_sentAt`, because `Wait` must end even if the client's clock stands still.
  RealClock::time_point m_lastHeard = RealClock::now();
  std::int64_t m_heardBytes = 0;
  bool m_connected = false;
  std::optional<CURLcode> m_code;
  /// Our own reason for ending the transfer.
  std::string m_failure;
  std::string m_statusText;
  HttpHeaders m_headers;
  std::string m_body;
};

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

float HttpCall::progress() const {
  if (answered()) return 1;
  return m_expectedBytes > 0 ? Clamp01(static_cast<float>(m_receivedBytes) / static_cast<float>(m_expectedBytes)) : 0;
}

// The first result stands, so aborting a finished call does nothing.
void HttpCall::Fail(HttpResult result, std::string error) {
  if (isDone()) return;
  m_result = result;
  m_error = std::move(error);
}

HttpClient::HttpClient(const Clock& clock) : m_clock(clock) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Error("Cannot start the HTTP library");
  m_multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // What a dropped callback captured may send once more as it goes.
  while (busy()) std::exchange(m_transfers, {}).clear();
  // Each transfer removes its handle from `m_multi`, so all of them must be gone by now.
  curl_multi_cleanup(m_multi);
  curl_global_cleanup();
}

std::shared_ptr<HttpCall> HttpClient::Send(HttpRequest request, const Lifetime& owner, OnDone onDone) {
  m_transfers.push_back(std::make_shared<HttpTransfer>(m_multi, std::move(request), m_clock.RealSeconds(),
                                                       owner.watch(), std::move(onDone)));
  Pump();
  // `Pump` neither adds nor removes transfers, so the last one is still the one just sent.
  return m_transfers.back()->call();
}

void HttpClient::Poll() {
  if (!busy()) return;
  Pump();
  const double now = m_clock.RealSeconds();
  // Walks a copy, since a callback may send and so change `m_transfers`. The copy also keeps each
  // transfer alive through its callback, and a request sent from there waits for the next poll.
  for (const auto transfers = m_transfers; const auto& transfer : transfers) {
    if (!transfer->Update(now)) continue;
    std::erase(m_transfers, transfer);
    transfer->CallBack();
  }
}

// With a timeout of 500, a request drops out after 500 ms without a byte, and any byte starts the
// count anew. With 0 it pumps once and returns.
void HttpClient::Wait(Millis realTimeout) {
  const auto awaited = [&](const auto& transfer) {
    return transfer->running() && transfer->silence() < std::chrono::milliseconds(realTimeout);
  };
  for (Pump(); std::ranges::any_of(m_transfers, awaited); Pump()) {
    // Returns early when a socket stirs. The short slice lets the silence be measured again in
    // between.
    curl_multi_poll(m_multi, nullptr, 0, kWaitSliceMillis, nullptr);
  }
}

void HttpClient::Pump() {
  if (!busy()) return;
  int count = 0;
  curl_multi_perform(m_multi, &count);
  while (const CURLMsg* message = curl_multi_info_read(m_multi, &count)) {
    // Only the code is noted here. The transfer stays listed until `Poll` finishes it.
    const auto ended = std::ranges::find(m_transfers, message->easy_handle, &HttpTransfer::easy);
    if (message->msg == CURLMSG_DONE && ended != m_transfers.end()) (*ended)->End(message->data.result);
  }
}

}  // namespace qf
