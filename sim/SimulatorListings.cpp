// The simulator's post pages and the listings of both interfaces, with the reply lists and the
// captcha page a block sends the user to.

#include <httplib.h>

#include "sim/AnswerParts.h"
#include "sim/CurrentAnswers.h"
#include "sim/Simulator.h"

#include <charconv>

namespace sim {
namespace {

// Reads "page" as a decimal number. An absent value, or one not starting with digits, gives 1,
// since a failed from_chars leaves `page` as it was. A leading number is taken from mixed text, so
// "3x" gives 3.
int PageParameter(const httplib::Request& request) {
  const std::string text = request.get_param_value("page");
  int page = 1;
  if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), page);
  return page;
}

std::string ContentType(const char* kind, const char* charset) {
  return std::string(kind) + "; charset=" + charset;
}

// A value outside the three cases falls back to a UTF-8 declaration.
std::string PostPageContentType(PageEncoding encoding) {
  switch (encoding) {
    case PageEncoding::Utf8:
      return ContentType("text/html", "utf-8");
    case PageEncoding::Gbk:
      return ContentType("text/html", "GBK");
    case PageEncoding::Big5:
      return ContentType("text/html", "Big5");
  }
  return kHtmlUtf8;
}

}  // namespace

// Compares the request path with each post's Path(). With no match, the 404 goes out without a
// body and the error handler fills it. A matched page goes through Answer with a default aim, so
// only faults applying to that aim touch post pages.
void Simulator::ServePost(const httplib::Request& request, httplib::Response& response) {
  const Post* found = nullptr;
  for (const Post& post : m_fixture.posts()) {
    // The loop does not stop at a match, so of two equal paths the later post wins.
    if (post.Path() == request.path) found = &post;
  }
  if (!found) {
    response.status = 404;
    return;
  }
  Answer(request, response, {}, m_fixture.PostPage(*found),
         PostPageContentType(found->pageEncoding));
}

void Simulator::ServeListing(const httplib::Request& request, httplib::Response& response,
                             Listing listing) {
  const int page = PageParameter(request);
  // Likes name the post by "mid", the other listings by "id", as the service does.
  const std::string mid = request.get_param_value(listing == Listing::Like ? "mid" : "id");
  const Post* post = m_fixture.FindPost(mid);
  // The service refuses classic listings as too many requests with the same status.
  for (std::size_t i = 0; i < m_options.faults.size(); ++i) {
    const Fault& fault = m_options.faults[i];
    // Throttle faults are checked before login and the post lookup, so they refuse even requests
    // that would fail anyway.
    if (fault.kind == FaultKind::Throttle &&
        fault.AppliesTo(FaultAim{.listing = true, .page = page}) && Throttled(i, response)) {
      return;
    }
  }
  std::string answer;
  // Each answer, errors included, still goes through Answer, so delay, content and delivery faults
  // apply to it.
  if (m_options.requireLogin && !LoggedIn(request)) {
    answer = R"({"code":"100002","msg":"login required","data":{}})";
  } else if (!post) {
    answer = R"({"code":"100001","msg":"no such post","data":{}})";
  } else {
    answer = m_fixture.ListingAnswer(*post, listing, page);
  }
  // GBK is declared only for a found post with a raw GBK listing body; error answers are declared
  // UTF-8.
  const std::string type = ContentType(
      "application/json", post && post->listingBody == ListingBody::RawGbk ? "GBK" : "utf-8");
  Answer(request, response, {.listing = true, .page = page}, std::move(answer), type);
}

void Simulator::ServeCurrentListing(const httplib::Request& request, httplib::Response& response,
                                    Listing listing) {
  // On the comment path, fetch_level=1 asks for one comment's replies instead of the post's
  // comments.
  if (listing == Listing::Comment && request.get_param_value("fetch_level") == "1") {
    ServeReplies(request, response);
    return;
  }
  const Post* post = m_fixture.FindPost(request.get_param_value("id"));
  int page = PageParameter(request);
  // Comment pages come from the max_id cursor, not from "page". A missing or unparsable cursor
  // reads as 0, and an unknown post or a cursor CommentPageOf cannot place gives page 0.
  if (listing == Listing::Comment) {
    std::uint64_t cursor = 0;
    const std::string maxId = request.get_param_value("max_id");
    std::from_chars(maxId.data(), maxId.data() + maxId.size(), cursor);
    page = post ? CommentPageOf(*post, cursor).value_or(0) : 0;
  }
  const std::string token = CookieFrom(request.get_header_value("Cookie"), kXsrfCookie);
  std::string answer;
  if (m_options.requireLogin && !LoggedIn(request)) {
    answer = R"({"ok":-100,"url":"http://)" + ServiceHost() + R"(/login?from=ajax"})";
  } else if (!token.empty() && request.get_header_value("X-XSRF-TOKEN") != token) {
    response.status = 403;
    response.set_content(R"({"ok":0,"msg":"xsrf token mismatch"})", kJsonUtf8);
    return;
  } else if (AnswerWithCurrentFault(request, response, {.listing = true, .page = page})) {
    return;
  } else if (!post) {
    answer = R"({"ok":0,"msg":"no such post"})";
  } else {
    answer = CurrentListingAnswer(m_fixture, *post, listing, page);
  }
  Answer(request, response, {.listing = true, .page = page}, std::move(answer), kJsonUtf8);
}

// The cursor must parse in full. An empty max_id fails with an error, and "5x" leaves `end` short
// of the string, so both get the error answer. An unparsable id leaves commentId at 0.
void Simulator::ServeReplies(const httplib::Request& request, httplib::Response& response) {
  std::uint64_t commentId = 0;
  std::uint64_t cursor = 0;
  const std::string id = request.get_param_value("id");
  const std::string maxId = request.get_param_value("max_id");
  std::from_chars(id.data(), id.data() + id.size(), commentId);
  const auto [end, error] = std::from_chars(maxId.data(), maxId.data() + maxId.size(), cursor);
  // The aim is built before any check, so faults aimed at a reply page also match the
  // login-required answer.
  const FaultAim aim{.listing = true,
                     .page = ReplyPageOf(m_fixture, commentId, cursor).value_or(0),
                     .replies = true};
  std::string answer;
  if (m_options.requireLogin && !LoggedIn(request)) {
    answer = R"({"ok":-100,"url":"http://)" + ServiceHost() + R"(/login?from=ajax"})";
  } else if (AnswerWithCurrentFault(request, response, aim)) {
    return;
  } else if (error != std::errc() || end != maxId.data() + maxId.size() ||
             request.get_param_value("is_mix") != "1") {
    // The service's own pages always send the cursor of a reply list, 0 for its first page.
    answer = R"({"ok":0,"msg":"a reply list needs is_mix=1 and max_id"})";
  } else {
    // An unknown comment or cursor falls back to the no-such-comment answer.
    answer = CurrentReplyAnswer(m_fixture, commentId, cursor)
                 .value_or(R"({"ok":0,"msg":"no such comment"})");
  }
  Answer(request, response, aim, std::move(answer), kJsonUtf8);
}

// A fixed page for any request; the Captcha fault's url points here.
void Simulator::ServeCaptcha(const httplib::Request&, httplib::Response& response) {
  response.set_content(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>验证码 - 微博</title></head>"
      "<body><h1>请输入验证码</h1><form method=\"post\" action=\"/captcha\"><input "
      "id=\"code\" name=\"code\"><button type=\"submit\">确定</button></form></body></html>",
      kHtmlUtf8);
}

}  // namespace sim
