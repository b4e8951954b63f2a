#include "web/HttpTransfer.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "text/TextOps.h"
#include "web/CurlHandles.h"
#include "web/ProxySetting.h"
#include "web/SessionShare.h"
#include "web/UrlParts.h"

namespace web {

using text::Text;
using text::TextView;

namespace {

// Bytes a URL may not carry as they are; they travel percent-encoded.
bool NeedsEncoding(unsigned char byte) {
  return byte <= 0x20 || byte >= 0x7F;
}

Text EncodeForUrl(TextView path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text encoded;
  encoded.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEncoding(byte)) {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace

// What the callbacks collect while the transfer runs, and what the handle points at.
struct ExchangeState {
  CURL* easy = nullptr;
  Result response;
  bool headComplete = true;
  bool bodyOverLimit = false;
  text::ByteBuffer postBody;  // libcurl reads a POST body from here, without copying it
  Text proxy;                 // the proxy address the request goes through; empty: direct
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& collected = *static_cast<ExchangeState*>(user);
  auto& body = collected.response.body;
  const size_t length = size * count;
  const size_t room = kMaxResponseBody - body.size();
  // As bytes of the body's own type, so that the insertion is one block copy.
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  body.insert(body.end(), bytes, bytes + std::min(length, room));
  if (length <= room) return length;
  collected.bodyOverLimit = true;
  return 0;  // past the limit the transfer ends
}

// What a transfer that ended with `code` tells the caller.
TransferFailure FailureOf(CURLcode code, bool bodyOverLimit) {
  switch (code) {
    case CURLE_OK:
      return TransferFailure::kNone;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return TransferFailure::kBadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransferFailure::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return TransferFailure::kConnectionRefused;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
      return TransferFailure::kTls;
    case CURLE_TOO_MANY_REDIRECTS:
      return TransferFailure::kTooManyRedirects;
    case CURLE_WRITE_ERROR:
      return bodyOverLimit ? TransferFailure::kBodyOverLimit : TransferFailure::kOther;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
      return TransferFailure::kCutShort;
    default:
      return TransferFailure::kOther;
  }
}

// What the proxy the transfer went through did wrong, from the code the transfer ended with, the
// status of the proxy's answer to CONNECT and that of the final response.
ProxyFailure ProxyFailureOf(CURL* easy, CURLcode code, bool login, long status) {
  const ProxyFailure loginFailure =
      login ? ProxyFailure::kLoginRejected : ProxyFailure::kWantsLogin;
  long connectStatus = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
  // Some proxies (tinyproxy) answer a wrong password with 401 instead of 407.
  if (connectStatus == 407 || connectStatus == 401) return loginFailure;
  if (connectStatus >= 300) return ProxyFailure::kFailed;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ProxyFailure::kNameNotResolved;
    case CURLE_COULDNT_RESOLVE_HOST: {
      // libcurl gives this code for a SOCKS proxy's name too; the service's name is resolved
      // only once the proxy is connected.
      const char* connected = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &connected);
      if (connected == nullptr || *connected == '\0') return ProxyFailure::kNameNotResolved;
      return ProxyFailure::kNone;
    }
    case CURLE_COULDNT_CONNECT:
      return ProxyFailure::kRefused;  // libcurl connects to the proxy only
    case CURLE_PROXY: {
      long socksFailure = CURLPX_OK;
      curl_easy_getinfo(easy, CURLINFO_PROXY_ERROR, &socksFailure);
      if (socksFailure == CURLPX_NO_AUTH) return ProxyFailure::kWantsLogin;
      if (socksFailure == CURLPX_USER_REJECTED) return loginFailure;
      // The service's name, which a socks5:// proxy is given resolved, has no address.
      if (socksFailure == CURLPX_RESOLVE_HOST) return ProxyFailure::kNone;
      return ProxyFailure::kFailed;
    }
    default:
      break;
  }
  // A plain request through an HTTP proxy gets the proxy's refusal as its response; a 401 is
  // the proxy's only when it was given a password.
  if (status == 407 || (status == 401 && login)) return loginFailure;
  return ProxyFailure::kNone;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& collected = *static_cast<ExchangeState*>(user);
  const size_t length = size * count;
  TextView line(data, length);
  if (line.starts_with("HTTP/")) {
    const char* url = nullptr;
    curl_easy_getinfo(collected.easy, CURLINFO_EFFECTIVE_URL, &url);
    const TextView address = url ? url : "";
    RequestUrl answered = ParseRequestUrl(address);
    collected.response.heads.push_back(
        {std::move(answered.host), {}, std::move(answered.objectPath)});
    collected.headComplete = false;
  }
  // Lines after a block's empty line are trailers, which are not part of the block.
  if (collected.headComplete) return length;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  Text& block = collected.response.heads.back().block;
  if (block.size() + line.size() + 2 > kMaxHeaderBlock) return 0;
  block.append(line).append("\r\n");
  collected.headComplete = line.empty();
  return length;
}

void SetRequestOptions(CURL* easy, SessionShare& share, const HttpRequest& request, const Text& url,
                       curl_slist* headers, ExchangeState& collected) {
  // libcurl copies every string option but the POST body, which the state keeps.
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  share.Attach(easy);
  if (request.useCookieStore) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (request.method == Method::kPost) {
    static constexpr char kNoBody[] = "";
    collected.postBody = request.body;
    const text::ByteBuffer& body = collected.postBody;
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                     body.empty() ? kNoBody : reinterpret_cast<const char*>(body.data()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 20L);
  // The proxy is chosen here, environment included, so that a failure can name it: an empty
  // one keeps libcurl from taking one from the environment, an empty no-proxy list from
  // passing the chosen one by.
  collected.proxy =
      request.proxy.empty() ? ProxyFor(share.Proxy(), request.scheme, request.host) : request.proxy;
  curl_easy_setopt(easy, CURLOPT_PROXY, collected.proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &collected);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &collected);
}

void AppendLine(HeaderList& list, const char* line) {
  if (curl_slist* longer = curl_slist_append(list.get(), line)) {
    static_cast<void>(list.release());
    list.reset(longer);
  }
}

// The caller's lines, then entries without a value, which only stop libcurl from adding those
// headers on its own.
HeaderList HeaderLines(const HttpRequest& request) {
  HeaderList list;
  for (const Header& header : request.headers) {
    Text line = text::Concat(header.name, ": ", header.value);
    // A line break inside a name or a value (an address or a cookie as given) would start a
    // header of its own, or end the request's head.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    AppendLine(list, line.c_str());
  }
  AppendLine(list, "Accept:");
  AppendLine(list, "Expect:");
  if (request.method == Method::kPost) {
    AppendLine(list, "Content-Type:");
    if (request.body.empty()) AppendLine(list, "Content-Length:");
  }
  return list;
}

}  // namespace

HttpExchange::HttpExchange(SessionShare& share, const HttpRequest& request)
    : m_state(std::make_unique<ExchangeState>()) {
  if (!IsUsableHost(request.host) || request.port < 1 || request.port > 65535) {
    m_refusal = FailedResult(TransferFailure::kBadAddress);
    return;
  }
  m_easy.reset(curl_easy_init());
  if (!m_easy) {
    m_refusal = FailedResult(TransferFailure::kOther, "out of memory");
    return;
  }
  m_headers = HeaderLines(request);
  const Text url = text::Concat(request.scheme, "://", request.host, ":",
                                std::to_string(request.port), EncodeForUrl(request.objectPath));
  m_state->easy = m_easy.get();
  SetRequestOptions(m_easy.get(), share, request, url, m_headers.get(), *m_state);
}

HttpExchange::~HttpExchange() = default;

Result HttpExchange::Finish(CURLcode code) {
  if (m_refusal) return *m_refusal;
  long status = 0;
  curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
  const Text& proxy = m_state->proxy;
  if (const ProxyFailure failure =
          proxy.empty() ? ProxyFailure::kNone
                        : ProxyFailureOf(m_easy.get(), code, ProxyHasLogin(proxy), status);
      failure != ProxyFailure::kNone) {
    // Nothing came from the service: what the proxy answered is none of its responses.
    Result failed = FailedResult(TransferFailure::kProxy);
    failed.proxyPlace = ProxyPlace(proxy);
    failed.proxyFailure = failure;
    return failed;
  }
  Result& response = m_state->response;
  response.failure = FailureOf(code, m_state->bodyOverLimit);
  long socksFailure = CURLPX_OK;
  curl_easy_getinfo(m_easy.get(), CURLINFO_PROXY_ERROR, &socksFailure);
  if (socksFailure == CURLPX_RESOLVE_HOST) response.failure = TransferFailure::kNameNotResolved;
  // An address libcurl cannot read is a request that was never made.
  if (response.failure == TransferFailure::kBadAddress) return FailedResult(response.failure);
  if (response.failure == TransferFailure::kOther) {
    response.failureDetail = curl_easy_strerror(code);
  }
  response.httpStatus = static_cast<int>(status);
  response.proxyPlace = ProxyPlace(proxy);
  const char* finalUrl = nullptr;
  curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &finalUrl);
  if (finalUrl) response.finalAddress = finalUrl;
  response.outcome = response.heads.empty() ? Outcome::kFailed : Outcome::kDone;
  return std::move(response);
}

bool AddExchange(CURLM* multi, HttpExchange& exchange) {
  return curl_multi_add_handle(multi, exchange.Handle()) == CURLM_OK;
}

void SendWhatCanBeSent(CURLM* multi) {
  int running = 0;
  curl_multi_perform(multi, &running);
}

std::optional<CURLcode> DriveExchange(CURLM* multi, HttpExchange& exchange,
                                      std::optional<platform::SteadyTime> deadline) {
  CURL* easy = exchange.Handle();
  bool timedOut = false;
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
    int waitMs = kIdleWaitMs;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          *deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        timedOut = true;
        break;
      }
      waitMs = static_cast<int>(std::min<long long>(waitMs, left.count()));
    }
    if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) break;
  }
  // A failed wait ends the transfer where it stands.
  CURLcode outcome = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) outcome = message->data.result;
  }
  curl_multi_remove_handle(multi, easy);
  if (timedOut) return std::nullopt;
  return outcome;
}

}  // namespace web
