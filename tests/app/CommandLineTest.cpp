// tervane-collect's command line as a newcomer meets it: --help and the README name the same
// options, and address lines that are no post address are named before any request.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "app/CollectOptions.h"
#include "support/ChildProcess.h"
#include "support/RawHttpServer.h"
#include "support/TestText.h"

namespace {

namespace fs = std::filesystem;

// The option names of the lines of `help` that begin an option ("  -h, --help   show ..."): the
// words of the line's first column that begin with "-".
std::set<std::string> HelpOptionNames(const std::string& help) {
  std::set<std::string> names;
  std::istringstream lines(help);
  const std::regex name("(^|[ ,])(--?[a-z][a-z-]*)");
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  -")) continue;
    const std::string column = line.substr(0, line.find("  ", 2));
    for (auto match = std::sregex_iterator(column.begin(), column.end(), name);
         match != std::sregex_iterator(); ++match) {
      names.insert((*match)[2]);
    }
  }
  return names;
}

// The option names in the first column of the README's first table of options under the heading
// `heading`: the words that begin with "-" in its `code` spans.
std::set<std::string> ReadmeOptionNames(const std::string& readme, const std::string& heading) {
  const std::size_t section = readme.find("\n## " + heading + "\n");
  const std::size_t table = readme.find("\n| option | meaning |\n", section);
  EXPECT_NE(section, std::string::npos);
  EXPECT_NE(table, std::string::npos);
  std::set<std::string> names;
  std::istringstream lines(readme.substr(table + 1));
  const std::regex code("`([^`]*)`");
  const std::regex name("(^|[ ,])(--?[a-z][a-z-]*)");
  std::string line;
  std::getline(lines, line);  // the header
  std::getline(lines, line);  // |---|---|
  while (std::getline(lines, line) && line.starts_with("| ")) {
    // The first cell ends at the first "|" that is not written "\|".
    std::size_t end = 1;
    while ((end = line.find('|', end + 1)) != std::string::npos && line[end - 1] == '\\') {
    }
    const std::string cell = line.substr(1, end - 1);
    for (auto span = std::sregex_iterator(cell.begin(), cell.end(), code);
         span != std::sregex_iterator(); ++span) {
      const std::string words = (*span)[1];
      for (auto match = std::sregex_iterator(words.begin(), words.end(), name);
           match != std::sregex_iterator(); ++match) {
        names.insert((*match)[2]);
      }
    }
  }
  return names;
}

// --help (which the manual page is made from), the README's table and the options the command
// line takes name the same options, so none of them can drift from the others.
TEST(CommandLineTest, HelpAndReadmeNameTheSameOptions) {
  test::ChildProcess process(TERVANE_COLLECT_PATH, {"--help"});
  ASSERT_EQ(process.Finish(), 0);
  const std::set<std::string> help = HelpOptionNames(process.output());
  const std::set<std::string> readme = ReadmeOptionNames(test::FileContent(TERVANE_README_PATH),
                                                         "The headless program: tervane-collect");
  std::set<std::string> taken{"-h", "--help", "--version"};
  for (const std::string& option : app::OptionNames()) {
    taken.insert(option);
  }
  EXPECT_EQ(help, taken) << "--help against the options the command line takes";
  EXPECT_EQ(readme, help) << "the README's table against --help";
}

// tervane-charts' --help and the README's table of its options name the same options, and the
// help tells the exit statuses.
TEST(CommandLineTest, HelpAndReadmeNameTheSameChartsOptions) {
  test::ChildProcess process(TERVANE_CHARTS_PATH, {"--help"});
  ASSERT_EQ(process.Finish(), 0);
  const std::set<std::string> help = HelpOptionNames(process.output());
  EXPECT_EQ(help, (std::set<std::string>{"--output", "--width", "--height", "-h", "--help",
                                         "--version"}));
  EXPECT_EQ(ReadmeOptionNames(test::FileContent(TERVANE_README_PATH),
                              "Charts: the 统计 page and tervane-charts"),
            help);
  EXPECT_NE(process.output().find("Exit status: 0 "), std::string::npos);
}

// Every address, from the arguments or a line of the addresses file, that is no post address is
// named in one line before any request (control characters escaped), and nothing starts: no
// request, no journal. Lines with control characters stay skipped with their warning, and keep
// the numbering of the file.
TEST(CommandLineTest, AddressesThatAreNoPostAddressStopTheRunBeforeAnyRequest) {
  test::RawHttpServer server([](const std::string&) { return test::HttpAnswer(""); });
  const std::string post = server.Address("/1234567890/N4xlMvjhI");
  const test::TempDir folder;
  const fs::path journal = folder.path() / "run.journal";
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string errors;
  };
  const Case cases[] = {
      {{post, "hello", server.HostAndPort(), "http://\x1B[31m"},
       "",
       "tervane-collect: argument 2: not a post address: hello\n"
       "tervane-collect: argument 3: not a post address: " +
           server.HostAndPort() +
           "\n"
           "tervane-collect: argument 4: not a post address: http://\\x1b[31m\n"},
      {{"--addresses", "-"},
       post + "\nhello\n\n  weibo.com  \r\nftp://weibo.com/1/2\n",
       "tervane-collect: line 2: not a post address: hello\n"
       "tervane-collect: line 4: not a post address: weibo.com\n"
       "tervane-collect: line 5: not a post address: ftp://weibo.com/1/2\n"},
      {{post, "--addresses", "-"},
       "\x7F"
       "ELF\x01\nno address\n" +
           post + "\n",
       "tervane-collect: warning: standard input: 1 lines with control characters are no "
       "addresses and were skipped, the first at line 1\n"
       "tervane-collect: line 2: not a post address: no address\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--journal", journal.string(), "--delay", "0,0"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    test::ChildProcess process(TERVANE_COLLECT_PATH, arguments, c.input);
    EXPECT_EQ(process.Finish(), 2) << c.errors;
    EXPECT_EQ(process.errors(), c.errors);
    EXPECT_EQ(process.output(), "");
    EXPECT_FALSE(fs::exists(journal));
  }
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
