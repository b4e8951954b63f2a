// How the simulator answers with the faults aimed at a request, and counts their firings.

#include <httplib.h>

#include <algorithm>

#include "sim/AnswerParts.h"
#include "sim/Simulator.h"

namespace sim {
namespace {

// Caps each sink write at 64 KiB, whatever length the server asks for.
constexpr std::size_t kProviderChunk = std::size_t{64} * 1024;

// Serves `body` but stops after `sent` bytes of it, padding with spaces up to `length`.
void ProvideBody(httplib::Response& response, std::string body, std::size_t length,
                 std::size_t sent, const std::string& contentType) {
  // The lambda is called once per offset. It writes at most `sent - offset` bytes, taken from the
  // body while any remain and spaces after that. Once `offset` reaches `sent` it returns false,
  // which ends the connection. For a reset of a 10-byte body, sent is 5: the first call writes 5
  // bytes and the next one stops. For an oversize of 100 over a 10-byte body, 10 body bytes and
  // then 90 spaces go out.
  response.set_content_provider(
      length, contentType,
      [body = std::move(body), sent](std::size_t offset, std::size_t length,
                                     httplib::DataSink& sink) {
        if (offset >= sent) return false;  // the connection closes mid-body
        const std::size_t count = std::min({length, kProviderChunk, sent - offset});
        if (offset >= body.size()) {
          const std::string padding(count, ' ');
          return sink.write(padding.data(), padding.size());
        }
        const std::size_t fromBody = std::min(count, body.size() - offset);
        return sink.write(body.data() + offset, fromBody);
      });
}

std::string WithRedirectMark(const std::string& target) {
  return target + (target.find('?') == std::string::npos ? "?" : "&") + "_redirected=1";
}

}  // namespace

// The same page fills bodiless errors and Status faults, so the title and heading are just the
// code.
std::string ErrorPage(long long status) {
  const std::string code = std::to_string(status);
  return "<!DOCTYPE html><html><head><title>" + code + "</title></head><body><h1>" + code +
         "</h1></body></html>";
}

// Returns a copy taken under the mutex, so callers can read it while requests keep counting.
std::vector<long long> Simulator::FaultsFired() const {
  const std::lock_guard lock(m_mutex);
  return m_fired;
}

// The fault's value is how many requests it refuses, and its firing count is how many it has
// refused. With value 2, the first two matching requests get 432 and the third passes. Because the
// count happens here, callers return without calling Fired.
bool Simulator::Throttled(std::size_t fault, httplib::Response& response) {
  {
    // The firings so far are the requests refused so far.
    const std::lock_guard lock(m_mutex);
    if (m_fired[fault] >= m_options.faults[fault].value) return false;
    ++m_fired[fault];
  }
  response.status = 432;
  const std::string& retryAfter = m_options.faults[fault].text;
  // Retry-After is sent only when the fault has text for it.
  if (!retryAfter.empty()) response.set_header("Retry-After", retryAfter);
  response.set_content("", "text/plain");
  return true;
}

void Simulator::Fired(std::size_t index) {
  const std::lock_guard lock(m_mutex);
  ++m_fired[index];
}

// Writes one line per configured fault, in option order, even for faults that never fired.
void Simulator::ServeFaultCounts(const httplib::Request&, httplib::Response& response) {
  const std::vector<long long> fired = FaultsFired();
  std::string lines;
  for (std::size_t i = 0; i < fired.size(); ++i) {
    lines += Describe(m_options.faults[i]) + " " + std::to_string(fired[i]) + "\n";
  }
  response.set_content(lines, "text/plain; charset=utf-8");
}

// Decides whether ServeHome hands out tokens at all, so stale-token checks only happen when such a
// fault exists.
bool Simulator::GivesFreshTokens() const {
  return std::any_of(m_options.faults.begin(), m_options.faults.end(),
                     [](const Fault& fault) { return fault.kind == FaultKind::StaleToken; });
}

bool Simulator::HasFreshToken(const httplib::Request& request) {
  const std::lock_guard lock(m_mutex);
  // A request without the header looks up the empty string. That never matches, because every
  // handed-out token starts with "fresh-".
  return m_freshTokens.count(request.get_header_value("X-XSRF-TOKEN")) > 0;
}

// Walks the faults in option order and answers with the first applicable current-interface fault
// that takes the request. `break` counts a firing and answers; `continue` lets the next fault try.
// These answers skip Answer, so no delay or content fault follows them.
bool Simulator::AnswerWithCurrentFault(const httplib::Request& request, httplib::Response& response,
                                       const FaultAim& aim) {
  for (std::size_t i = 0; i < m_options.faults.size(); ++i) {
    const Fault& fault = m_options.faults[i];
    if (!IsCurrentInterfaceFault(fault.kind) || !fault.AppliesTo(aim)) continue;
    switch (fault.kind) {
      case FaultKind::Throttle:
        if (!Throttled(i, response)) continue;
        return true;
      case FaultKind::LoginExpiry:
        response.set_content(R"({"ok":-100,"url":"http://)" + ServiceHost() + R"(/login"})",
                             kJsonUtf8);
        break;
      case FaultKind::Captcha:
        response.set_content(R"({"ok":-100,"url":"http://)" + ServiceHost() + R"(/captcha?r=1"})",
                             kJsonUtf8);
        break;
      case FaultKind::LoginPage:
        response.set_content(LoginForm(""), kHtmlUtf8);
        break;
      case FaultKind::LoginRedirect:
        response.set_redirect("/login?from=redirect");
        break;
      case FaultKind::NoListing:
        response.set_content(R"({"ok":1,"data":{"list":"none"}})", kJsonUtf8);
        break;
      case FaultKind::Cap:
        // Pages up to the value pass; later pages get an empty end.
        if (aim.page <= fault.value) continue;
        // What the service answers past what it serves of a big post: an end, whatever the
        // count its earlier pages gave.
        response.set_content(R"({"ok":1,"data":[],"rootComment":[],"max_id":0})", kJsonUtf8);
        break;
      case FaultKind::StaleToken:
        // Only requests lacking a token ServeHome gave are refused.
        if (HasFreshToken(request)) continue;
        response.status = 432;
        response.set_content("", "text/plain");
        break;
      case FaultKind::HtmlError:
        response.set_content(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>出错了 - 微博</title>"
            "</head><body><p>出错了，请稍后再试</p></body></html>",
            kHtmlUtf8);
        break;
      default:
        continue;
    }
    Fired(i);
    return true;
  }
  return false;
}

// Runs three stages in order. Each applicable Delay counts a firing and then pauses, so several
// delays add up. Content faults then change the body in option order, each working on the previous
// result, and one counts only when it changed something. Finally the first delivery fault decides
// how the body goes out, or it is sent as is.
void Simulator::Answer(const httplib::Request& request, httplib::Response& response,
                       const FaultAim& aim, std::string body, const std::string& contentType) {
  for (std::size_t i = 0; i < m_options.faults.size(); ++i) {
    const Fault& fault = m_options.faults[i];
    if (!fault.AppliesTo(aim)) continue;
    if (fault.kind == FaultKind::Delay) {
      Fired(i);  // before the pause, which a client that gives up does not see the end of
      Pause(fault.value);
    }
    if (!fault.ChangesContent()) continue;
    std::string changed = WithContentFault(fault, body);
    if (changed == body) continue;
    body = std::move(changed);
    Fired(i);
  }
  if (!DeliverWithFault(request, response, aim, body, contentType)) {
    response.set_content(body, contentType);
  }
}

// Only the first applicable delivery fault that takes the request shapes the response.
bool Simulator::DeliverWithFault(const httplib::Request& request, httplib::Response& response,
                                 const FaultAim& aim, const std::string& body,
                                 const std::string& contentType) {
  for (std::size_t i = 0; i < m_options.faults.size(); ++i) {
    const Fault& fault = m_options.faults[i];
    if (!fault.AppliesTo(aim) || fault.ChangesContent()) continue;
    switch (fault.kind) {
      case FaultKind::Reset:
        // Declares the whole length but sends only the first half, so the client sees a body cut
        // short.
        ProvideBody(response, body, body.size(), body.size() / 2, contentType);
        break;
      case FaultKind::Status:
        response.status = static_cast<int>(fault.value);
        // Replaces the body with the error page; the listing's answer is dropped.
        response.set_content(ErrorPage(fault.value), kHtmlUtf8);
        break;
      case FaultKind::Redirect:
        if (request.has_param("_redirected")) continue;
        response.set_redirect(WithRedirectMark(request.target));
        break;
      case FaultKind::RedirectLoop:
        // The target is sent back unchanged, so every follow-up redirects again.
        response.set_redirect(request.target);
        break;
      case FaultKind::Oversize: {
        const auto length = static_cast<std::size_t>(fault.value);
        // Only a length beyond the body's size fires; the extra bytes are spaces.
        if (length <= body.size()) continue;
        ProvideBody(response, body, length, length, contentType);
        break;
      }
      default:
        continue;
    }
    Fired(i);
    return true;
  }
  return false;
}

}  // namespace sim
