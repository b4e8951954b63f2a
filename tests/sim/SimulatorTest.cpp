/*
 * Runs the simulated service both as a separate program and in-process, and checks what it serves:
 * listings and reply lists that the collector's readers turn into the fixture's expected lines,
 * post codes, login cookies, and injected faults. Each fault must fire only on the requests it
 * aims at, and it must be counted. The program tests start a child process and talk HTTP to its
 * port. The SimulatorTest fixture builds a Simulator holding one post of two pages, then compares
 * what the client receives with the clean answers the fixture builds itself. FaultsFired reports
 * one count per fault, in the order the faults were given.
 */
#include "sim/Simulator.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>

#include "collector/lines/ListingLines.h"
#include "collector/progress/RunInputs.h"
#include "collector/service/ClassicListing.h"
#include "sim/CurrentAnswers.h"
#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TestText.h"
#include "text/Conversions.h"
#include "text/EscapeDecoding.h"
#include "text/MarkerExtraction.h"
#include "text/TextOps.h"
#include "text/WholeFile.h"
#include "web/PageDecoding.h"

namespace {

// Reads a file the simulator wrote and converts its bytes to Text, so it compares directly with
// collected lines.
text::Text ReadText(const std::filesystem::path& path) {
  return text::ToText(text::ReadWholeFile(path));
}

// The lines of one page within a fixture's expected file, which lists every page of every post.
text::Text PageOfExpected(const text::Text& all, int firstLine, int count) {
  // Takes count lines starting at firstLine and gives each its CRLF back; at() throws if the range
  // runs past the file's end, so a wrong offset fails the test instead of reading outside the
  // list.
  const text::TextList lines = text::Split(all, "\r\n");
  text::Text page;
  for (int i = firstLine; i < firstLine + count; ++i) {
    page += lines.at(i) + "\r\n";
  }
  return page;
}

// The id of the first comment of a current listing's answer that holds `marker`.
std::uint64_t CommentIdAt(const std::string& comments, const std::string& marker) {
  // Searches backwards from the marker, first to the nearest preceding "user":{ and then to the
  // {"id": before it, so the id found is the one owning the marker, not the user's id; 6 skips the
  // length of {"id": and stoull stops at the first non-digit.
  const std::size_t idAt =
      comments.rfind(R"({"id":)", comments.rfind(R"("user":{)", comments.find(marker)));
  return std::stoull(comments.substr(idAt + 6));
}

// Runs the real program with a seeded fixture of 3 posts, 2 pages and 7 users per page, fetches
// one comment listing over HTTP, reads it the way the collector does, and compares the lines with
// the fixture's expected file.
TEST(SimulatorProgramTest, ServesListingsThatCollectToTheExpectedLines) {
  test::TempDir folder;
  test::SimProcess simulator({"--seed", "5", "--posts", "3", "--pages", "2", "--users", "7",
                              "--fixtures", folder.path().string()});
  ASSERT_TRUE(simulator.running());
  httplib::Client client("127.0.0.1", simulator.port());

  // One address per post.
  const text::TextList addresses = text::Split(ReadText(folder.path() / "addresses.txt"), "\r\n");
  ASSERT_EQ(addresses.size(), 3U);
  const text::Text expected = ReadText(folder.path() / "expected-comment.txt");

  // The third post's second comment page: its lines follow 2 pages of 7 users of each post before.
  const std::string postPath = addresses[2].substr(addresses[2].find('/', 7));
  // Only the path is sent, because the client is already bound to the simulator's host and port.
  const auto postPage = client.Get(postPath.c_str());
  ASSERT_TRUE(postPage);
  const text::Text post = web::DecodePageText(postPage->body);
  // The listing is requested by the mid attribute found in the post page, not by the code in the
  // address.
  const text::Text mid = text::TextBetween(post, "mid=\"", "\"");
  ASSERT_FALSE(mid.empty());

  const auto listing = client.Get(("/aj/comment/big?_wv=5&id=" + mid + "&page=2").c_str());
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->status, 200);
  // Reads the answer with the default run inputs' line template and with date-only off.
  const collector::ClassicListingReader reader(simulator.serviceHost());
  const text::Text lines = collector::ListingLines().Lines(
      reader.Read(web::DecodePageText(listing->body), collector::ItemShape::kUserLink),
      collector::RunInputs{}.lineTemplate, false);
  // Offset 2 * 2 * 7 + 7 = 35: the two earlier posts give 28 lines, this post's first page gives 7
  // more, and page 2 is the next 7.
  EXPECT_EQ(lines, PageOfExpected(expected, 2 * 2 * 7 + 7, 7)) << test::Utf8(lines);
  // 3 posts × 2 pages × 7 users = 42 lines in all.
  EXPECT_EQ(text::Split(expected, "\r\n").size(), 3U * 2 * 7);
}

// The simulator writes post codes by the service's rule, so that addresses name their ids.
TEST(SimulatorCodeTest, PostCodesStandForTheIds) {
  // Fixed id and code pairs pin the rule; id 5 shows that a small id gives a short code.
  EXPECT_EQ(sim::PostCode(4910815147462302ULL), "N4xlMvjhI");
  EXPECT_EQ(sim::PostCode(3501756485200075ULL), "z0JH2lOMb");
  EXPECT_EQ(sim::PostCode(4000000000000000ULL), "E00000000");
  EXPECT_EQ(sim::PostCode(5), "5");
}

// A port another simulator holds is refused with one line, never shared with it.
TEST(SimulatorProgramTest, RefusesATakenPort) {
  // The first simulator picks its own port, which the second is then told to take.
  const test::SimProcess first({"--seed", "5", "--posts", "1"});
  ASSERT_TRUE(first.running());
  const std::string port = std::to_string(first.port());
  test::ChildProcess second(TERVANE_SIM_PATH, {"--port", port});
  // Exit status 1, nothing on standard output, and exactly the one error line.
  EXPECT_EQ(second.Finish(), 1);
  EXPECT_EQ(second.output(), "");
  EXPECT_EQ(second.errors(),
            "tervane-sim: cannot listen on port " + port + " (is another program using it?)\n");
}

// A fault the simulator cannot show is refused in one line before it serves.
TEST(SimulatorProgramTest, RefusesABadFaultInOneLine) {
  // The switches fail in different ways: a status below 100, a status above 599 even with a valid
  // target, a non-number, and an unknown kind; each must end the program with status 2.
  for (const char* fault : {"status=99", "status=600@replies", "status=abc", "explode"}) {
    SCOPED_TRACE(fault);
    test::ChildProcess simulator(TERVANE_SIM_PATH, {"--fault", fault});
    EXPECT_EQ(simulator.Finish(), 2);
    EXPECT_EQ(simulator.output(), "");
    const std::string& errors = simulator.errors();
    EXPECT_TRUE(errors.starts_with("tervane-sim: ")) << errors;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  }
}

// A test learns from /__faults which of its faults fired, and how often.
TEST(SimulatorProgramTest, ListsHowOftenEachFaultFired) {
  // status=500@2 aims at listing page 2 and reset@replies at reply lists; only the first is
  // triggered below.
  const test::SimProcess simulator(
      {"--seed", "5", "--posts", "1", "--fault", "status=500@2", "--fault", "reset@replies"});
  ASSERT_TRUE(simulator.running());
  // Before any request both faults are unfired, listed in the order given.
  EXPECT_EQ(simulator.UnfiredFaults(), "status=500@2\nreset@replies\n");
  httplib::Client client("127.0.0.1", simulator.port());
  // The id matches no post, yet page 2 still draws the 500, because the fault is chosen by the
  // page number whatever the id.
  const std::string listing = "/aj/comment/big?_wv=5&page=2&id=1";
  // The fault fires on every request it matches, so both requests get 500 and its count reaches 2.
  for (int i = 0; i < 2; ++i) {
    const auto refused = client.Get(listing.c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
  }
  const auto counts = client.Get(sim::kFaultCountsPath);
  ASSERT_TRUE(counts);
  // Each line is a fault's switch text and its count; the reset fault stays at 0 because no reply
  // list was asked for.
  EXPECT_EQ(counts->body, "status=500@2 2\nreset@replies 0\n");
  EXPECT_EQ(simulator.UnfiredFaults(), "reset@replies\n");
}

class SimulatorTest : public testing::Test {
 protected:
  // Starts a simulator with one post of two pages.
  static std::unique_ptr<sim::Simulator> Start(const std::vector<std::string>& faults = {},
                                               bool requireLogin = false) {
    // A seeded fixture, so every start serves the same answers: seed 3, one post, two pages of
    // three users.
    sim::SimulatorOptions options;
    options.size = {.seed = 3, .posts = 1, .pages = 2, .usersPerPage = 3};
    options.requireLogin = requireLogin;
    for (const std::string& description : faults) {
      std::string error;
      // A fault that fails to parse is reported with its error and left out, so the simulator
      // still starts with the rest.
      const auto fault = sim::ParseFault(description, error);
      EXPECT_TRUE(fault) << error;
      if (fault) options.faults.push_back(*fault);
    }
    auto simulator = std::make_unique<sim::Simulator>(std::move(options));
    // The start is checked but the simulator is returned either way; a failed start shows up as a
    // failed expectation.
    EXPECT_TRUE(simulator->Start());
    return simulator;
  }
  // The lines a comment listing answer gives, read as the collector reads it.
  static text::Text Collect(const std::string& answer) {
    // Reads as a run with default inputs would, so two answers that give the same lines are the
    // same to the collector.
    const collector::ClassicListingReader reader("weibo.com");
    const collector::RunInputs inputs;
    return collector::ListingLines().Lines(
        reader.Read(web::DecodePageText(answer), collector::ItemShape::kUserLink),
        inputs.lineTemplate, inputs.dateOnly);
  }
  // The first post's comment listing at the given page, addressed by the fixture's mid.
  static std::string Listing(const sim::Simulator& simulator, int page) {
    return "/aj/comment/big?_wv=5&id=" + simulator.fixture().posts()[0].mid +
           "&page=" + std::to_string(page);
  }
};

TEST_F(SimulatorTest, AnswersListingsByTheirIdParameter) {
  auto simulator = Start();
  httplib::Client client("127.0.0.1", simulator->port());
  const std::string mid = simulator->fixture().posts()[0].mid;
  // True when the answer opens a listing with totalpage 2, which is the fixture's post.
  const auto has = [&](const std::string& target) {
    const auto result = client.Get(target.c_str());
    return result && result->body.find("{\"totalpage\":2,") != std::string::npos;
  };
  EXPECT_TRUE(has("/aj/comment/big?_wv=5&id=" + mid));
  EXPECT_TRUE(has("/aj/mblog/info/big?_wv=5&id=" + mid));
  // The like listing is found by its mid parameter; given id instead, it finds nothing.
  EXPECT_TRUE(has("/aj/like/big?_wv=5&mid=" + mid));
  EXPECT_FALSE(has("/aj/like/big?_wv=5&id=" + mid));
  // An id that no post has gives no listing.
  EXPECT_FALSE(has("/aj/comment/big?_wv=5&id=1"));
  const auto missing = client.Get("/no/such/page");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(SimulatorTest, ListingsCanRequireALogin) {
  auto simulator = Start({}, true);
  httplib::Client client("127.0.0.1", simulator->port());
  // True when listing page 1 came back holding totalpage.
  const auto listed = [&](const httplib::Headers& headers) {
    const auto result = client.Get(Listing(*simulator, 1).c_str(), headers);
    return result && result->body.find("totalpage") != std::string::npos;
  };
  EXPECT_FALSE(listed({}));

  // Logging in answers with a 302 and a SUB cookie; the cookie is the part of Set-Cookie before
  // the first semicolon.
  const auto login =
      client.Post("/login", "username=ann&password=x", "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 302);
  const std::string setCookie = login->get_header_value("Set-Cookie");
  const std::string cookie = setCookie.substr(0, setCookie.find(';'));
  ASSERT_TRUE(cookie.starts_with("SUB="));
  EXPECT_EQ(setCookie.substr(cookie.size()), "; Path=/; HttpOnly");  // ends with the session
  // With remember set, the cookie ends with a Max-Age instead of stopping after HttpOnly.
  const auto remembered =
      client.Post("/login", "username=ann&remember=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(remembered);
  EXPECT_TRUE(remembered->get_header_value("Set-Cookie").ends_with("; Max-Age=2592000"));
  // The session cookie is still found when other cookies come before it in the header.
  EXPECT_TRUE(listed({{"Cookie", "other=1; " + cookie}}));

  // After logout the same cookie no longer lists, and a SUB value that was never issued is refused
  // too.
  ASSERT_TRUE(client.Get("/logout", {{"Cookie", cookie}}));
  EXPECT_FALSE(listed({{"Cookie", cookie}}));
  EXPECT_FALSE(listed({{"Cookie", "SUB=made-up"}}));
}

TEST_F(SimulatorTest, FaultsApplyWhereTheyAreAimed) {
  // status=500@2 hits only page 2 of listings; redirect@post hits post pages.
  auto simulator = Start({"status=500@2", "redirect@post"});
  httplib::Client client("127.0.0.1", simulator->port());
  const auto first = client.Get(Listing(*simulator, 1).c_str());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  const auto second = client.Get(Listing(*simulator, 2).c_str());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 500);
  EXPECT_NE(second->body.find("<h1>500</h1>"), std::string::npos);

  const std::string post = simulator->fixture().posts()[0].Path();
  const auto redirected = client.Get(post.c_str());
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->status, 302);
  // The redirect is followed to an address the fault leaves alone, so that request is served with
  // 200.
  client.set_follow_location(true);
  const auto followed = client.Get(post.c_str());
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->status, 200);
  // The redirected address is served as it is: the second request fired the redirect once.
  EXPECT_EQ(simulator->FaultsFired(), (std::vector<long long>{1, 2}));
}

TEST_F(SimulatorTest, BodyFaults) {
  // reset on page 1 cuts the connection so the client gets no result, oversize pads page 2 to
  // exactly 3,000,000 bytes with the real answer inside, and redirect-loop sends the post page
  // back to its own address.
  auto simulator = Start({"reset@1", "oversize=3000000@2", "redirect-loop@post"});
  httplib::Client client("127.0.0.1", simulator->port());
  EXPECT_FALSE(client.Get(Listing(*simulator, 1).c_str()));  // cut short

  const auto padded = client.Get(Listing(*simulator, 2).c_str());
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->body.size(), 3000000U);
  EXPECT_NE(padded->body.find("{\"totalpage\":2,"), std::string::npos);

  const std::string post = simulator->fixture().posts()[0].Path();
  const auto loop = client.Get(post.c_str());
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->status, 302);
  EXPECT_EQ(loop->get_header_value("Location"), post);
  // Each of the three faults fired once.
  EXPECT_EQ(simulator->FaultsFired(), (std::vector<long long>{1, 1, 1}));
}

TEST_F(SimulatorTest, ContentFaultsChangeWhatAnAnswerHolds) {
  struct Case {
    std::string fault;
    std::function<void(const std::string& clean, const std::string& served)> check;
  };
  // Each case aims a content fault at page 2, and its check compares the served answer with the
  // clean one the fixture builds; page 1 must come back unchanged.
  const Case cases[] = {
      {"bad-utf8@2",
       [](const std::string& clean, const std::string& served) {
         std::string expected = clean;
         // The fault's bytes go right after the opening quote of the msg value; 7 is the length of
         // "msg":" with its quotes.
         expected.insert(expected.find("\"msg\":\"") + 7, "\xC3(\xFF\xFE");
         EXPECT_EQ(served, expected);
       }},
      {"truncate-escape@2",
       [](const std::string& clean, const std::string& served) {
         EXPECT_TRUE(clean.starts_with(served));
         EXPECT_EQ(served.substr(served.size() - 4, 2), "\\u");
       }},
      {"totalpage=-3x@2",
       [](const std::string&, const std::string& served) {
         // The totalpage text replaces the count as it is written, even when it is no number.
         EXPECT_NE(served.find("{\"totalpage\":-3x,\"pagenum\":2}"), std::string::npos);
       }},
      {"empty-item@2",
       [](const std::string&, const std::string& served) {
         // The item html becomes an empty dl, with its slash escaped as in the rest of the answer.
         EXPECT_NE(served.find("\"html\":\"<dl><\\/dl>"), std::string::npos);
       }},
      {"huge-comment=100000@2",
       [this](const std::string& clean, const std::string& served) {
         // At least 100000 bytes of markup are added.
         EXPECT_GE(served.size(), clean.size() + 100000);
         // The markup shows nothing: the page gives the same lines.
         EXPECT_EQ(Collect(served), Collect(clean));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new simulator for each case, so every fault's count starts at zero and no earlier fault
    // carries over.
    auto simulator = Start({c.fault});
    httplib::Client client("127.0.0.1", simulator->port());
    const auto first = client.Get(Listing(*simulator, 1).c_str());
    const auto second = client.Get(Listing(*simulator, 2).c_str());
    ASSERT_TRUE(first && second);
    const sim::Post& post = simulator->fixture().posts()[0];
    EXPECT_EQ(first->body, simulator->fixture().ListingAnswer(post, sim::Listing::Comment, 1));
    c.check(simulator->fixture().ListingAnswer(post, sim::Listing::Comment, 2), second->body);
    // Only page 2 matched, and only once.
    EXPECT_EQ(simulator->FaultsFired(), std::vector<long long>{1});
  }

  // Aimed at the post page, the same bytes appear at the start of the post's WB_text paragraph.
  auto simulator = Start({"bad-utf8@post"});
  httplib::Client client("127.0.0.1", simulator->port());
  const auto page = client.Get(simulator->fixture().posts()[0].Path().c_str());
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<p class=\"WB_text\">\xC3(\xFF\xFE"), std::string::npos);
  EXPECT_EQ(simulator->FaultsFired(), std::vector<long long>{1});
}

// Every fault aimed at reply lists changes the answer of a reply list as it would a listing's,
// and fires there alone: the comment listing beside it comes clean.
TEST_F(SimulatorTest, FaultsAimedAtReplyListsTakeEffect) {
  using Served = httplib::Result;
  struct Case {
    std::string fault;
    std::function<void(const std::string& clean, const Served& served)> check;
  };
  // A reset leaves no result; body() turns that into an empty string, so the checks can compare
  // without dereferencing.
  const auto body = [](const Served& served) { return served ? served->body : std::string(); };
  const Case cases[] = {
      {"delay=1@replies",
       [&](const std::string& clean, const Served& served) { EXPECT_EQ(body(served), clean); }},
      {"reset@replies", [](const std::string&, const Served& served) { EXPECT_FALSE(served); }},
      {"status=503@replies",
       [](const std::string&, const Served& served) {
         // The status fault answers with its code and an error page that names it.
         ASSERT_TRUE(served);
         EXPECT_EQ(served->status, 503);
         EXPECT_NE(served->body.find("<h1>503</h1>"), std::string::npos);
       }},
      {"redirect@replies",
       [](const std::string&, const Served& served) {
         ASSERT_TRUE(served);
         EXPECT_EQ(served->status, 302);
         // The redirect target is the request's own address with a marker parameter appended.
         EXPECT_TRUE(served->get_header_value("Location").ends_with("&_redirected=1"));
       }},
      {"redirect-loop@replies",
       [](const std::string&, const Served& served) {
         ASSERT_TRUE(served);
         EXPECT_EQ(served->status, 302);
         // redirect-loop points at an address that, like the request, ends with fetch_level=1.
         EXPECT_TRUE(served->get_header_value("Location").ends_with("fetch_level=1"));
       }},
      {"oversize=100000@replies",
       [&](const std::string& clean, const Served& served) {
         // The reply answer is padded to exactly the given size, with the clean text first.
         EXPECT_EQ(body(served).size(), 100000U);
         EXPECT_TRUE(body(served).starts_with(clean));
       }},
      {"bad-utf8@replies",
       [&](const std::string& clean, const Served& served) {
         std::string expected = clean;
         // For replies the bytes go after the text key's quote; 8 is the length of "text":".
         expected.insert(expected.find("\"text\":\"") + 8, "\xC3(\xFF\xFE");
         EXPECT_EQ(body(served), expected);
       }},
      {"truncate-escape@replies",
       [&](const std::string& clean, const Served& served) {
         EXPECT_TRUE(clean.starts_with(body(served)));
         EXPECT_EQ(body(served).substr(body(served).size() - 4, 2), "\\u");
       }},
      {"totalpage=many@replies",
       [&](const std::string&, const Served& served) {
         // The fault's text takes the place of total_number's value, just before max_id at the
         // end.
         EXPECT_TRUE(body(served).ends_with("\"total_number\":many,\"max_id\":0}")) << body(served);
       }},
      {"empty-item@replies",
       [&](const std::string&, const Served& served) {
         // An empty object is put first in data, ahead of the real replies.
         EXPECT_TRUE(body(served).starts_with("{\"ok\":1,\"data\":[{},{\"id\":")) << body(served);
       }},
      {"huge-comment=100000@replies",
       [&](const std::string& clean, const Served& served) {
         EXPECT_GE(body(served).size(), clean.size() + 100000);
         EXPECT_NE(body(served).find("\"text\":\"<i class="), std::string::npos);
       }},
      {"cap=0@replies",
       [&](const std::string&, const Served& served) {
         // cap=0 leaves no replies at all: empty data and rootComment lists, and max_id 0.
         EXPECT_EQ(body(served), R"({"ok":1,"data":[],"rootComment":[],"max_id":0})");
       }},
      {"captcha@replies",
       [&](const std::string&, const Served& served) {
         // A captcha answer has ok -100 where a normal answer has 1.
         EXPECT_TRUE(body(served).starts_with("{\"ok\":-100,")) << body(served);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    auto simulator = Start({c.fault});
    const sim::Fixture& fixture = simulator->fixture();
    const sim::Post& post = fixture.posts()[0];
    // Comment 1 of the first page embeds its two replies, and its reply list gives them again.
    const std::string comments = sim::CurrentListingAnswer(fixture, post, sim::Listing::Comment, 1);
    // The marker lies inside the comment whose replies total 2, so CommentIdAt gives that
    // comment's id.
    const std::uint64_t commentId = CommentIdAt(comments, R"("total_number":2,"comments":[)");
    const std::optional<std::string> clean = sim::CurrentReplyAnswer(fixture, commentId, 0);
    // The clean first page of that reply list, at cursor 0, is what the fault changes.
    ASSERT_TRUE(clean && clean->find("\"total_number\":2,") != std::string::npos);

    httplib::Client client("127.0.0.1", simulator->port());
    // is_mix=0 with the post's mid asks for the comment listing; is_mix=1 with max_id, the
    // comment's id and fetch_level=1 asks for its reply list.
    const std::string listing = "/ajax/statuses/buildComments?is_mix=0&id=" + post.mid;
    const auto listed = client.Get(listing.c_str());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->body, comments);
    c.check(*clean, client.Get(("/ajax/statuses/buildComments?is_mix=1&max_id=0&id=" +
                                std::to_string(commentId) + "&fetch_level=1")
                                   .c_str()));
    // Exactly one fault, fired once, by the reply list alone.
    EXPECT_EQ(simulator->FaultsFired(), std::vector<long long>{1});
  }
}

// Comment 3 of page 1 has 23 replies: it embeds 2, and its reply list gives them all, 20 on
// its first page with a cursor past 2^53 to the second; every third reply answers the one
// before it. Comment 3 of page 2 of the second post has a reply list that fails.
TEST(SimulatorCodeTest, RepliesUnderComments) {
  // Built directly, without serving, so answers are read as strings.
  const sim::Fixture fixture({.seed = 3, .posts = 2, .pages = 2, .usersPerPage = 5});
  const sim::Post& post = fixture.posts()[0];
  const std::string comments = sim::CurrentListingAnswer(fixture, post, sim::Listing::Comment, 1);
  const std::size_t third = comments.find(R"("total_number":23,"comments":[)");
  ASSERT_NE(third, std::string::npos);
  const std::uint64_t commentId = CommentIdAt(comments, R"("total_number":23,"comments":[)");
  const std::optional<std::string> first = sim::CurrentReplyAnswer(fixture, commentId, 0);
  ASSERT_TRUE(first);
  // The first page must name this cursor as its max_id, and the cursor must be above 2^53, beyond
  // the range where a double holds every integer exactly.
  const std::uint64_t cursor = sim::ReplyCursor(fixture, post, 1, 3, 2);
  EXPECT_GT(cursor, 1ULL << 53);
  EXPECT_NE(first->find(R"("max_id":)" + std::to_string(cursor)), std::string::npos);
  const auto items = [](const std::string& answer) {
    std::size_t count = 0;
    // Counts items by their "rootid": keys, searching from one past each match so that no match is
    // counted twice.
    for (std::size_t at = 0; (at = answer.find(R"("rootid":)", at)) != std::string::npos; ++at) {
      ++count;
    }
    return count;
  };
  // 20 of the 23 replies are on the first page and the other 3 on the second.
  EXPECT_EQ(items(*first), 20u);
  // The embedded replies come first in the list too.
  const std::size_t embeddedEnd = comments.find("]}", third);
  // 30 is the length of the marker, so this takes the first 40 characters of the first embedded
  // reply.
  const std::string firstEmbedded = comments.substr(third + 30, 40);
  // That text first appears where the first item starts, so the embedded reply leads the list.
  EXPECT_EQ(first->find(firstEmbedded), first->find(R"({"id":)"));
  EXPECT_LT(embeddedEnd, comments.size());
  const std::optional<std::string> second = sim::CurrentReplyAnswer(fixture, commentId, cursor);
  ASSERT_TRUE(second);
  EXPECT_EQ(items(*second), 3u);
  // A max_id of 0 on the last page means no further cursor.
  EXPECT_NE(second->find(R"("max_id":0)"), std::string::npos);
  // Reply 2 answers reply 1, whose id it names as text.
  EXPECT_NE(first->find(R"("reply_comment":{"id":")"), std::string::npos);
  // An id one past the comment's has no reply answer.
  EXPECT_FALSE(sim::CurrentReplyAnswer(fixture, commentId + 1, 0));
  // Read from the fixture without serving.
  EXPECT_TRUE(sim::ReplyListFails(fixture.posts()[1], 2, 3));
}

// A fault is a kind, a value and a target: @listing hits every listing page, @3 only page 3, and
// @replies only reply lists.
TEST(FaultTest, ParsesFaultSwitches) {
  std::string error;
  const auto delay = sim::ParseFault("delay=250@listing", error);
  ASSERT_TRUE(delay);
  EXPECT_EQ(delay->kind, sim::FaultKind::Delay);
  EXPECT_EQ(delay->value, 250);
  EXPECT_TRUE(delay->AppliesTo({.listing = true, .page = 7}));
  // A request that is no listing is never touched.
  EXPECT_FALSE(delay->AppliesTo({}));

  const auto page = sim::ParseFault("reset@3", error);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->AppliesTo({.listing = true, .page = 3}));
  EXPECT_FALSE(page->AppliesTo({.listing = true, .page = 2}));

  // A reply list is a listing that no page number names.
  const auto replies = sim::ParseFault("throttle=2@replies", error);
  ASSERT_TRUE(replies);
  EXPECT_TRUE(replies->AppliesTo({.listing = true, .replies = true}));
  EXPECT_FALSE(replies->AppliesTo({.listing = true, .page = 1}));
  // A page-aimed fault skips reply lists even when the request carries that page, while a
  // listing-aimed fault covers reply lists too.
  EXPECT_FALSE(page->AppliesTo({.listing = true, .page = 3, .replies = true}));
  EXPECT_TRUE(delay->AppliesTo({.listing = true, .replies = true}));

  // totalpage keeps its value as text, so even the int maximum reads back as written, and it
  // counts as a content fault.
  const auto count = sim::ParseFault("totalpage=2147483647@1", error);
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text, "2147483647");
  EXPECT_TRUE(count->ChangesContent());

  // A fault reads back as the switch that names it.
  for (const char* named : {"delay=250@listing", "status=100@replies", "status=599@3", "reset",
                            "throttle=2:30@replies", "throttle=1", "totalpage=-3x@post"}) {
    const auto fault = sim::ParseFault(named, error);
    ASSERT_TRUE(fault) << named;
    EXPECT_EQ(sim::Describe(*fault), named);
  }

  // Each must be refused with an error: a missing value, a non-number, a status outside 100 to
  // 599, a negative size, an unknown kind, page 0 or a non-number target, and huge-comment without
  // its size.
  for (const char* bad : {"delay", "status=abc", "status=99", "status=600", "status=-500",
                          "oversize=-1", "explode", "reset@0", "reset@x", "huge-comment"}) {
    EXPECT_FALSE(sim::ParseFault(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
