// The simulator's home, login and logout pages, and the sessions they open and close.

#include <httplib.h>

#include "platform/CodePage.h"
#include "sim/AnswerParts.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace sim {
namespace {

std::string SessionFromCookies(const std::string& cookies) {
  return CookieFrom(cookies, kSessionCookie);
}

}  // namespace

// Scans a Cookie header's ';'-separated pairs, skipping leading spaces, and returns the value of
// the first pair that starts with `name=`. The '=' keeps "SUBX" from matching "SUB". Example: in
// "a=1; SUB=xyz; b=2" the pair at 5 matches, and its value runs to the ';' at 12, giving "xyz". An
// absent name, an empty header or an empty value all give an empty string.
std::string CookieFrom(const std::string& cookies, const std::string& name) {
  const std::string key = name + "=";
  for (std::size_t at = 0; at < cookies.size();) {
    while (at < cookies.size() && cookies[at] == ' ') {
      ++at;
    }
    // min turns npos into the end of the header for the last pair.
    const std::size_t end = std::min(cookies.find(';', at), cookies.size());
    if (cookies.compare(at, key.size(), key) == 0) {
      return cookies.substr(at + key.size(), end - at - key.size());
    }
    at = end + 1;
  }
  return {};
}

void Simulator::ServeHome(const httplib::Request& request, httplib::Response& response) {
  std::string posts;
  for (const std::string& address : PostAddresses()) {
    posts.append("<li><a href=\"")
        .append(address)
        .append("\">")
        .append(address)
        .append("</a></li>");
  }
  const bool in = LoggedIn(request);
  // A page of the site gives a fresh XSRF token, which a stale-token fault asks for.
  if (GivesFreshTokens()) {
    std::string token;
    {
      // Request threads share the counter and the set, so both change under the mutex. Tokens run
      // "fresh-1", "fresh-2", and so on, and are only ever added.
      const std::lock_guard lock(m_mutex);
      token = "fresh-" + std::to_string(m_nextToken++);
      m_freshTokens.insert(token);
    }
    response.set_header("Set-Cookie", std::string(kXsrfCookie) + "=" + token + "; Path=/");
  }
  response.set_content(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>微博 - Tervane 模拟服务</title>"
      "</head><body><h1>Tervane 模拟服务</h1><p id=\"state\">" +
          std::string(in ? "已登录" : "未登录") +
          "</p><p><a id=\"login\" href=\"/login\">登录</a> <a id=\"logout\" "
          "href=\"/logout\">退出</a></p><ul id=\"posts\">" +
          posts + "</ul></body></html>",
      kHtmlUtf8);
}

// A POST with a non-empty username opens a session; the password field is never read. A GET, or a
// POST without a name, shows the form, with an error note for the POST.
void Simulator::ServeLogin(const httplib::Request& request, httplib::Response& response) {
  const std::string user = request.get_param_value("username");
  if (request.method == "POST" && !user.empty()) {
    std::string session;
    {
      const std::lock_guard lock(m_mutex);
      // The value ends in "-PORT-N" with N from a counter, which lets ServeLoginState read N back
      // after the last '-'.
      session = "tervane-" + std::to_string(m_port) + "-" + std::to_string(m_nextSession++);
      m_sessions.emplace(session, user);
    }
    // The session cookie ends with the browser session unless the user asks to stay logged in.
    std::string cookie = std::string(kSessionCookie) + "=" + session + "; Path=/; HttpOnly";
    if (!request.get_param_value("remember").empty()) cookie += "; Max-Age=2592000";
    response.set_header("Set-Cookie", cookie);
    // The XSRF cookie is derived from the session value. ServeCurrentListing then demands it back
    // in the X-XSRF-TOKEN header.
    response.set_header("Set-Cookie", std::string(kXsrfCookie) + "=xsrf-" + session + "; Path=/");
    response.set_redirect("/");
    return;
  }
  response.set_content(
      LoginForm(request.method == "POST" ? "<p id=\"error\">请输入用户名</p>" : ""), kHtmlUtf8);
}

std::string Simulator::LoginForm(const char* note) {
  return std::string(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>登录 - 微博</title>"
             "</head><body><h1>登录</h1>") +
         note +
         "<form id=\"login-form\" method=\"post\" action=\"/login\">"
         "<label>用户名 <input id=\"username\" name=\"username\"></label>"
         "<label>密码 <input id=\"password\" name=\"password\" type=\"password\"></label>"
         "<label><input id=\"remember\" name=\"remember\" type=\"checkbox\" value=\"1\">"
         "下次自动登录</label>"
         "<button id=\"submit\" type=\"submit\">登录</button></form></body></html>";
}

// A missing or unknown session erases nothing, but the expired cookie and redirect are sent either
// way. The XSRF cookie is left as it was.
void Simulator::ServeLogout(const httplib::Request& request, httplib::Response& response) {
  {
    const std::lock_guard lock(m_mutex);
    m_sessions.erase(SessionFromCookies(request.get_header_value("Cookie")));
  }
  response.set_header("Set-Cookie", std::string(kSessionCookie) +
                                        "=deleted; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 "
                                        "00:00:00 GMT");
  response.set_redirect("/");
}

bool Simulator::LoggedIn(const httplib::Request& request) {
  const std::string session = SessionFromCookies(request.get_header_value("Cookie"));
  const std::lock_guard lock(m_mutex);
  // Only a non-empty cookie value that a login opened and no logout has closed counts.
  return !session.empty() && m_sessions.count(session) > 0;
}

void Simulator::ServeLoginState(const httplib::Request& request, httplib::Response& response) {
  const std::string session = SessionFromCookies(request.get_header_value("Cookie"));
  std::string id;
  std::string name;
  {
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_sessions.find(session); found != m_sessions.end()) {
      // The session's number is what follows the last '-' of its value.
      id = std::to_string(std::stoull(kGuestUserId) +
                          std::stoull(session.substr(session.rfind('-') + 1)));
      name = found->second;
    }
  }
  // With no session, the guest account answers unless login is required; then the JSON points at
  // the login page.
  if (id.empty() && !m_options.requireLogin) {
    id = kGuestUserId;
    name = kGuestNickname;
  }
  if (id.empty()) {
    response.set_content(R"({"ok":-100,"url":"http://)" + ServiceHost() + R"(/login?from=ajax"})",
                         kJsonUtf8);
    return;
  }
  // The stored name is decoded as UTF-8 and escaped by JsonString before it goes into the JSON.
  response.set_content(R"({"ok":1,"data":{"login":true,"uid":")" + id + R"(","user":{"id":)" + id +
                           R"(,"idstr":")" + id + R"(","screen_name":")" +
                           JsonString(platform::DecodeCodePage(name, platform::kUtf8)) + R"("}}})",
                       kJsonUtf8);
}

}  // namespace sim
