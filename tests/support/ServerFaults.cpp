#include "support/ServerFaults.h"

#include "support/TestText.h"

namespace test {
namespace {

constexpr int kPosts = 2;
constexpr int kPages = 4;
constexpr int kUsers = 3;

// A page that fails stops its post there: the pages after it are left to a run that goes on.
const std::set<std::pair<int, int>> kFromSecondPages = {{0, 2}, {0, 3}, {0, 4},
                                                        {1, 2}, {1, 3}, {1, 4}};
const std::set<std::pair<int, int>> kEveryPage = {{0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                  {1, 1}, {1, 2}, {1, 3}, {1, 4}};

// The end message's lines when both posts stop at page 2 for `cause`.
std::vector<std::string> BothStopAtPage2(const std::string& cause) {
  return {"有 2 条微博出错：", "第 1 条微博（POST1）第 2 页：" + cause,
          "第 2 条微博（POST2）第 2 页：" + cause};
}

}  // namespace

const std::vector<ServerFault>& ServerFaults() {
  static const std::vector<ServerFault> faults = {
      {"timeout", "delay=3000@2", 0.5, kFromSecondPages, 0,
       BothStopAtPage2("HOST 在 0.5 秒内没有回应")},
      {"reset mid-body",
       "reset@2",
       {},
       kFromSecondPages,
       0,
       BothStopAtPage2("答复未完，连接已断开")},
      {"500 with HTML", "status=500@2", {}, kFromSecondPages, 0, BothStopAtPage2("服务器返回 500")},
      {"404 with HTML", "status=404@2", {}, kFromSecondPages, 0, BothStopAtPage2("服务器返回 404")},
      {"redirect loop", "redirect-loop@2", {}, kFromSecondPages, 0, BothStopAtPage2("重定向循环")},
      {"body over the limit", "oversize=70000000@2", {}, kFromSecondPages},
      // The first post's listing escapes its text as the service does, so the bad bytes only
      // make the page fail the UTF-8 trial. The second post's listing is raw UTF-8, which is
      // then taken as local text as it is: the lines of that page that hold more than ASCII
      // (two of three here) are not the users' own.
      {"invalid UTF-8 in a listing", "bad-utf8@2", {}, {{1, 2}}, 2},
      {"invalid UTF-8 in post pages", "bad-utf8@post", {}, {}},
      // The second post's listing is raw UTF-8, which holds no escape to cut.
      {"escape cut off",
       "truncate-escape@2",
       {},
       kFromSecondPages,
       0,
       {"有 1 条微博出错：", "第 1 条微博（POST1）第 2 页：答复不是列表",
        "其余 1 条微博采集到 12 行。"}},
      // A classic listing without a page count that reads as one gives no pages: the run (auto
      // by default) reads each post the current way, whose answers carry the fault too. A
      // negative total_number is ignored there, so every user is listed the current way (lines
      // the classic expected file does not hold); an answer that is no JSON fails the post.
      {"negative page count", "totalpage=-7@1", {}, kEveryPage, 20},
      {"page count not a number",
       "totalpage=many@1",
       {},
       kEveryPage,
       0,
       {"有 2 条微博出错：", "第 1 条微博（POST1）：没有得到列表（答复不是列表（不是 JSON））",
        "第 2 条微博（POST2）：没有得到列表（答复不是列表（不是 JSON））"},
       true},
      {"item without fields", "empty-item@2", {}, {}, 2},
      {"megabytes of markup in a comment", "huge-comment=4000000@2", {}, {}},
  };
  return faults;
}

std::vector<std::string> ServerFaultSimOptions(const ServerFault& fault) {
  return {"--seed",  "5",
          "--posts", std::to_string(kPosts),
          "--pages", std::to_string(kPages),
          "--users", std::to_string(kUsers),
          "--fault", fault.fault};
}

std::string ServerFaultProblems(const ServerFault& fault, const std::string& expected,
                                const std::string& output) {
  struct Listed {
    std::pair<int, int> page;
    std::string line;
    bool seen = false;
  };
  std::vector<Listed> listed;
  const std::vector<std::string> expectedLines = SplitLines(expected, "\r\n");
  for (std::size_t i = 0; i < expectedLines.size(); ++i) {
    const int page = static_cast<int>(i / kUsers);
    listed.push_back({{page / kPages, page % kPages + 1}, expectedLines[i]});
  }
  // A line of the output is the next listed one further on, or it is no user's.
  std::size_t next = 0;
  std::size_t unknown = 0;
  for (const std::string& line : SplitLines(output, "\r\n")) {
    std::size_t at = next;
    while (at < listed.size() && listed[at].line != line) {
      ++at;
    }
    if (at == listed.size()) {
      ++unknown;
      continue;
    }
    listed[at].seen = true;
    next = at + 1;
  }
  std::string problems;
  for (const Listed& user : listed) {
    if (!user.seen && !fault.lostPages.contains(user.page)) {
      problems += "missing from post " + std::to_string(user.page.first) + " page " +
                  std::to_string(user.page.second) + ": " + Utf8(user.line) + "\n";
    }
  }
  if (unknown != fault.unknownLines) {
    problems += std::to_string(unknown) + " lines are no listed user's, not " +
                std::to_string(fault.unknownLines) + ":\n" + Utf8(output);
  }
  return problems;
}

}  // namespace test
